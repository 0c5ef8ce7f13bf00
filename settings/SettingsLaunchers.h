#pragma once
// Fills the document's launcher registry with the publishing dialogs: the
// output-folder dialog, the printable-version settings, the course layout
// options, the certificate and the results reporting; and with the course's
// question points, learner progress, registration texts, site texts
// and student user list. Called once at
// start-up beside the user-interface launchers.

struct DocLaunchers;

void RegisterSettingsLaunchers(DocLaunchers& launchers);
