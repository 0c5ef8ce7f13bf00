#pragma once
// Puts the page activities' editors (tell-me-more, try-this, quiz,
// step-by-step, drill-down) into the page editor's item registry, and the
// document's tell-me-more command, which opens the tell-me-more of the page
// the page editor shows.

struct DocLaunchers;

void RegisterActivityEditors(DocLaunchers& launchers);
