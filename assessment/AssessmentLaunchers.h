#pragma once
// Puts the test editors into the page editor's item registry. Called once
// at start-up.

struct DocLaunchers;

void RegisterAssessmentLaunchers(DocLaunchers& launchers);
