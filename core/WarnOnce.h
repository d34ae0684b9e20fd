#pragma once
#include <string>

// A warning about stored or scene data that is read every frame: each distinct line is logged
// once per run, not once per read.
void WarnOnce(const std::string& line);
// Lets every line be logged again (a fresh run in tests).
void ForgetWarnings();
