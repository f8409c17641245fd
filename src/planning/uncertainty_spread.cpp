#include "planning/sensitivity.h"

std::vector<EstimateChanges> SpreadMembers(const DravVariation& spread) {
  return std::vector<EstimateChanges>(static_cast<std::size_t>(spread.members));
}

void RunSpread(Model&, const EstimateSetup&, const DravVariation&, std::int32_t,
               const std::string&) {}
