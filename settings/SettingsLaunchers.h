#pragma once
// Fills the document's launcher registry with the publishing dialogs: the
// output-folder dialog and the printable-version settings. Called once at
// start-up beside the user-interface launchers.

struct DocLaunchers;

void RegisterSettingsLaunchers(DocLaunchers& launchers);
