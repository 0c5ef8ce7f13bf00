#pragma once
// Fills the document's launcher registry with the publishing dialogs: the
// output-folder dialog, the printable-version settings and the course
// layout options; and with the course's question points, learner progress
// and registration texts. Called once at
// start-up beside the user-interface launchers.

struct DocLaunchers;

void RegisterSettingsLaunchers(DocLaunchers& launchers);
