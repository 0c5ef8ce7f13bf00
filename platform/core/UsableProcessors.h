#pragma once
// How many processors the program may run on: those its process is allowed
// (a program started under a processor mask gets fewer than the machine
// has), at least 1.

int UsableProcessors();
