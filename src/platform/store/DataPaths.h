#pragma once
// Where the game keeps the player's files: the data folder (save, preferences) and the config folder
// (user settings). `--data-dir DIR` puts both in DIR, so tests and the headless runner can use a
// throwaway folder; otherwise they follow the XDG base directories.

#include <filesystem>
#include <optional>
#include <string>

namespace hunt {

struct DataPaths {
    std::filesystem::path dataDir;
    std::filesystem::path configDir;

    /// `<configDir>/settings.json`
    std::filesystem::path userSettingsFile() const { return configDir / "settings.json"; }

    /// With a non-empty `dataDirOption` both folders are it. Otherwise `$XDG_DATA_HOME/hunt` and
    /// `$XDG_CONFIG_HOME/hunt`, falling back to `$HOME/.local/share/hunt` and `$HOME/.config/hunt` when
    /// a variable is unset, empty or not absolute (as the XDG rules ask). Creates nothing: folders
    /// appear on the first write.
    static DataPaths resolve(const std::optional<std::string>& dataDirOption);
};

}  // namespace hunt
