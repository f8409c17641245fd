#pragma once
// The TITLE, TIME, PLACE and accuracy (MOD...) options. Each is entered standing on the
// character after its option word and returns standing on the option's last character.

#include "common/scenario.h"
#include "reader/command_reader.h"

void ReadTitle(Reader& r, Scenario& s);
void ReadTime(Reader& r, Scenario& s);
void ReadPlace(Reader& r, Scenario& s);
void ReadAccu(Reader& r, Scenario& s);
