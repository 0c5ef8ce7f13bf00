#pragma once
// Puts the editors of this folder into the document's registries: the
// modeless editors of a document (page, FAQ, glossary, glossary tree,
// contacts) and the page items' editors built so far.
// Called once at start-up.

struct DocLaunchers;

void RegisterEditorLaunchers(DocLaunchers& launchers);
