#pragma once
// Fills the document's launcher slots of the appearance dialogs. Called
// once at start-up, after the resource module is loaded.

struct DocLaunchers;

void RegisterAppearanceLaunchers(DocLaunchers& launchers);
