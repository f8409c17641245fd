#pragma once
// The species whose running averages and peaks the calculations report; ozone until an
// option names others.

#include <cstdint>

#include "common/fixed_text.h"
#include "common/table.h"

constexpr int maxisospecie = 10;

struct ReportSpecies {
  std::int32_t nrepspec = 1;
  Table<FixedText<4>, maxisospecie> repname;
  Table<std::int32_t, maxisospecie> repindex;

  ReportSpecies() { repname[1] = FixedText<4>("O3"); }
};
