#pragma once
// Hands the generator the writers of the learning-management files. Every
// program that generates sites calls it once before its first run.

void InstallPackageWriters();
