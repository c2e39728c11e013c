/*
 * Steps through a list of page objects, one per button click. start connects the button to
 * clickNextPage, which advances m_CurrentIndex and then sets the visibility of the whole list from
 * it.
 */
#include "environment/TestController.h"

#include "platform/core/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace hunt::DemoSpace {

void TestController::start() {
    if (NextPageBtn) NextPageBtn->clickListeners().add([this] { clickNextPage(); });
}

void TestController::clickNextPage() {
    // Without pages the index would have nothing valid to point at.
    if (PageObject.empty()) return;
    // With three pages, index 2 wraps to 0 because 2 + 1 >= 3. The first click shows page 1, as
    // the index starts at 0.
    m_CurrentIndex = m_CurrentIndex + 1 >= int(PageObject.size()) ? 0 : m_CurrentIndex + 1;
    for (int i = 0; i < int(PageObject.size()); ++i)
        if (PageObject[size_t(i)]) PageObject[size_t(i)]->setActive(i == m_CurrentIndex);
}

}  // namespace hunt::DemoSpace

namespace hunt {
using DemoSpace::TestController;
HUNT_REGISTER_IMPL(TestController, "DemoSpace.TestController", registerComponent) {
    t.field("PageObject", &TestController::PageObject);
    t.field("NextPageBtn", &TestController::NextPageBtn);
    t.state("m_CurrentIndex", &TestController::m_CurrentIndex);
    t.method("clickNextPage", &TestController::clickNextPage);
}
}  // namespace hunt
