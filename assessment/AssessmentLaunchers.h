#pragma once
// Puts the test editors into the page editor's item registry and the
// question editor into the test editor's slot. Called once at start-up.

struct DocLaunchers;

void RegisterAssessmentLaunchers(DocLaunchers& launchers);
