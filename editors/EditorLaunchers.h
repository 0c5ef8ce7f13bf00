#pragma once
// Puts the editors of this folder into the document's registries: the
// page editor of a document and the page items' editors built so far.
// Called once at start-up.

struct DocLaunchers;

void RegisterEditorLaunchers(DocLaunchers& launchers);
