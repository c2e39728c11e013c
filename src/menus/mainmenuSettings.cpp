// The settings panel of the main menu: sound, the four graphics levels and the language are edited
// in the controller and saved only on a confirmed close; deleting all data sits behind its popup.

#include "menus/LanguageCodes.h"
#include "menus/mainmenuController.h"
#include "state/LanguageController.h"
#include "state/StoreKeys.h"
#include "state/Stores.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/store/SaveStore.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace hunt {

namespace {
constexpr int kStartupScene = 0;
const Color kChosen{1.0f, 1.0f, 1.0f, 1.0f};
const Color kNotChosen{1.0f, 0.4f, 0.4f, 1.0f};
}  // namespace

void mainmenuController::soundTint() {
    if (!sound) return;
    sound->color = tempsound ? kChosen : kNotChosen;
    if (Text* label = sound->getComponentInChildren<Text>(true))
        label->text = (tempsound ? on : off).curSentence();
}

void mainmenuController::graphicsTint() {
    for (Ref<Image>* button : {&lowbtn, &medbtn, &highbtn, &ultrabtn})
        if (*button) (*button)->color = kNotChosen;
    Ref<Image>& current = tempgraphics == 0   ? lowbtn
                          : tempgraphics == 1 ? medbtn
                          : tempgraphics == 2 ? highbtn
                                              : ultrabtn;
    if (current) current->color = kChosen;
}

void mainmenuController::settingopen() {
    click();
    if (setting) setting->setActive(true);
}

void mainmenuController::soundchange() {
    click();
    tempsound = !tempsound;
    soundTint();
}

void mainmenuController::graphicchange(int level) {
    click();
    tempgraphics = level;
    graphicsTint();
}

void mainmenuController::settingclose(bool save) {
    click();
    startRoutine(closesetting());
    SaveStore& store = saveStore();
    if (save) {
        store.saveString(keys::language, languageForDropdownIndex(lang ? lang->value() : -1));
        if (languageController) languageController->ChangeLang();
        // Only the four levels are ever saved.
        store.saveInt(keys::graphics, std::clamp(tempgraphics, 0, 3));
        store.saveBool(keys::sound, tempsound);
        applySavedSettings();
        soundTint();
    } else {
        // The dropdown keeps the player's choice; a later confirmed close saves it.
        tempsound = store.loadBool(keys::sound);
        tempgraphics = store.loadInt(keys::graphics);
        soundTint();
        graphicsTint();
    }
}

Routine mainmenuController::closesetting() {
    if (settinanim) settinanim->play("settingclose");
    co_await waitSeconds(1.4);
    if (setting) setting->setActive(false);
}

void mainmenuController::settingpopupopen() {
    click();
    if (!settingpopup) return;
    settingpopup->setActive(true);
    if (!settingpopupanm) settingpopupanm = settingpopup->getComponent<ClipPlayer>();
    if (settingpopupanm) settingpopupanm->play("settingpopup");
}

void mainmenuController::settingpopupclose(bool cdata) {
    click();
    startRoutine(closesettingpoup());
    if (cdata) {
        // The preference store is left as it is; the start-up scene routes to the language choice.
        saveStore().deleteAll();
        engine().scenes().loadScene(kStartupScene);
    }
}

Routine mainmenuController::closesettingpoup() {
    if (settingpopupanm) settingpopupanm->play("settingpopupclose");
    co_await waitSeconds(1.0);
    if (settingpopup) settingpopup->setActive(false);
}

}  // namespace hunt
