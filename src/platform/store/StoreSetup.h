#pragma once
// The game's one way of configuring its save store from the settings, shared by the program's start
// and the start-up scene so both make the same four calls with the same values.

namespace hunt {

class SaveStore;
class Settings;

/// XML serialiser, password encoder, the password from "store.password", encoding on, in that order.
/// Calling it again with the same settings changes nothing. A missing or empty password is logged and
/// leaves the store unconfigured, so it keeps away from its file rather than misreading it.
void configureSaveStore(SaveStore& store, const Settings& settings);

}  // namespace hunt
