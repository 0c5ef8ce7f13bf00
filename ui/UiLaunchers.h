#pragma once
// Fills the document's launcher registry with what the program has so far:
// the site generator, the FTP publishing dialog in its two modes, the
// offer to view the site and the picture browser. Called once at start-up, after the resource
// module is loaded; the slots of parts not built yet stay empty, so their
// commands stay grayed.

struct DocLaunchers;

void RegisterUiLaunchers(DocLaunchers& launchers);
