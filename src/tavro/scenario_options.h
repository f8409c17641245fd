#pragma once
// The TITLE, TIME, PLACE and accuracy (MOD...) options. Each is entered standing on the
// character after its option word and returns standing on the option's last character.

#include <array>
#include <cstdint>

#include "common/scenario.h"
#include "reader/command_reader.h"
#include "reader/keyword_table.h"
#include "reader/source_files.h"

enum class PlaceWord : std::uint8_t { City, Lat, Lon, Tz, Year, Month, Day };
enum class AccuWord : std::uint8_t { Eps, Tension, Width };

// The sub-words of PLACE, in the order they are tested: YEAR, MONTH and DAY go by their first
// letter.
inline constexpr std::array kPlaceWords{
    Exactly("CITY", PlaceWord::City),    StartingWith("LAT", PlaceWord::Lat),
    StartingWith("LON", PlaceWord::Lon), StartingWith("TZ", PlaceWord::Tz),
    StartingWith("Y", PlaceWord::Year),  StartingWith("M", PlaceWord::Month),
    StartingWith("D", PlaceWord::Day),
};

// The sub-words of the accuracy option (MOD...).
inline constexpr std::array kAccuWords{
    StartingWith("AC", AccuWord::Eps),
    StartingWith("TEN", AccuWord::Tension),
    StartingWith("WID", AccuWord::Width),
};

void ReadTitle(Reader& r, Scenario& s);
void ReadTime(Reader& r, Scenario& s);
// tzmark is where the TZ in force was given (no place for the default): a PLACE option without
// TZ names it in its note, one with TZ replaces it. A longitude whose mean solar time and the
// clock of TZ part by more than 2.5 hours is warned of, on the screen and in the report.
void ReadPlace(Reader& r, Scenario& s, SourceMark& tzmark);
void ReadAccu(Reader& r, Scenario& s);
