// The 2005 Carbon Bond example mechanism and its light tables against the checked data they were
// written from (tests/mechanism/data/cb05): every reaction's reactants and products, every
// thermal rate constant at 298.15 K and 1 atm, and every photolysis rate at the ten nodes.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mechanism/rate_constants.h"
#include "photolysis/zeni_on.h"

namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Data(const char* name) {
  return std::string(KESTO_SOURCE_DIR "/tests/mechanism/data/cb05/") + name;
}

// The rows of a CSV file with a header line, by column name; quoted fields may hold commas.
std::vector<std::map<std::string, std::string>> Csv(const std::string& path) {
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(FileText(path));
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char c : line) {
      if (c == '"') {
        quoted = !quoted;
      } else if (c == ',' && !quoted) {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    lines.push_back(fields);
  }
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t k = 1; k < lines.size(); ++k) {
    std::map<std::string, std::string> row;
    for (std::size_t c = 0; c < lines[0].size() && c < lines[k].size(); ++c) {
      row[lines[0][c]] = lines[k][c];
    }
    rows.push_back(row);
  }
  return rows;
}

// Two values that agree to four significant digits: within half a unit of the reference's
// fourth digit.
bool FourDigits(double value, double reference) {
  if (reference == 0.0) return value == 0.0;
  const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(reference))) - 3.0);
  return std::fabs(value - reference) <= 0.5 * unit;
}

// CH4 and H2 are held fixed as fractions of the air: their reactions are written with M, the
// mixing ratio folded into the constant (the header of cb05.mec).
struct Fixed {
  int reaction;
  const char* species;
  double ratio;
};
constexpr Fixed kFixed[] = {{38, "H2", 0.56E-6}, {39, "H2", 0.56E-6}, {66, "CH4", 1.85E-6}};

const Fixed* FixedIn(int reaction) {
  for (const Fixed& f : kFixed) {
    if (f.reaction == reaction) return &f;
  }
  return nullptr;
}

// The command file includes both examples, as a scenario does.
struct Cb05 : ZeniOn {
  Cb05() : ZeniOn("\n@cb05.mec\n@cb05.zen\nEND\n") {
    TempDir::Write("cb05.mec", FileText(KESTO_SOURCE_DIR "/examples/cb05.mec"));
    TempDir::Write("cb05.zen", FileText(KESTO_SOURCE_DIR "/examples/cb05.zen"));
    EXPECT_EQ(Mech(), "") << console_text;
    EXPECT_EQ(Zeni(), "") << console_text;
    EXPECT_EQ(console_text, "");
  }
  // M written among the reactants of reaction r.
  int MCount(int r) const {
    int m = 0;
    for (int i = 1; i <= mech.nmreact; ++i) m += mech.mreact[i] == r ? 1 : 0;
    return m;
  }
};

// "0.61*HO2 + 0.39*OH - 0.66*PAR" as species and summed coefficients; M is left out.
std::map<std::string, double> Terms(const std::string& text) {
  std::map<std::string, double> terms;
  std::istringstream in(text);
  double sign = 1.0;
  for (std::string word; in >> word;) {
    if (word == "+" || word == "-") {
      sign = word == "-" ? -1.0 : 1.0;
      continue;
    }
    double coef = 1.0;
    const std::size_t star = word.find('*');
    if (star != std::string::npos) {
      coef = std::stod(word.substr(0, star));
      word = word.substr(star + 1);
    }
    if (word != "M") terms[word] += sign * coef;
    sign = 1.0;
  }
  return terms;
}

TEST(Cb05Example, ReadsWithinTheLimits) {
  Cb05 cb05;
  const Mechanism& m = cb05.mech;
  EXPECT_EQ(m.rateunits, cmunits);
  EXPECT_EQ(m.nreact, 156);
  EXPECT_EQ(m.nphotoreact, 23);
  EXPECT_EQ(m.nspecies, 54);  // 50 of the report's species (CH4 is held fixed), HCO3, H2O, O2, M
  EXPECT_EQ(m.spname[54], "M");
  EXPECT_NE(m.ih2o, 0);
  EXPECT_NE(m.io2, 0);
  EXPECT_EQ(m.in2, 0);
  EXPECT_EQ(m.nmreact, 5);  // 2 and 10, and the fixed H2 and CH4 of 38, 39 and 66
  EXPECT_EQ(m.nlinkrate, 0);
  const char* cnum[] = {"PAR",  "OLE",  "ETH",  "IOLE", "TOL",  "XYL",  "FORM",
                        "ALD2", "ALDX", "ISOP", "TERP", "MEOH", "ETOH", "ETHA"};
  const float carbons[] = {1, 2, 2, 4, 7, 8, 1, 2, 2, 5, 10, 1, 2, 2};
  ASSERT_EQ(m.nhcspecie, 14);
  for (int h = 1; h <= 14; ++h) {
    EXPECT_EQ(m.hcname[h], cnum[h - 1]);
    EXPECT_EQ(m.hccarbon[h], carbons[h - 1]) << cnum[h - 1];
  }
}

TEST(Cb05Example, EveryReactionHasTheReportsReactantsAndProducts) {
  Cb05 cb05;
  const Mechanism& m = cb05.mech;
  const auto rows = Csv(Data("cb05_reactions.csv"));
  ASSERT_EQ(rows.size(), 156u);
  for (const auto& row : rows) {
    const int r = std::stoi(row.at("num"));
    SCOPED_TRACE("reaction " + std::to_string(r));
    std::map<std::string, double> want = Terms(row.at("reactants"));
    int mwant = 0;
    std::istringstream words(row.at("reactants"));
    for (std::string w; words >> w;) mwant += w == "M" ? 1 : 0;
    if (const Fixed* f = FixedIn(r)) {
      EXPECT_EQ(want.erase(f->species), 1u);
      ++mwant;
    }
    std::map<std::string, double> have;
    for (int s = 1; s <= maxreactants; ++s) {
      if (m.rxnspec[r][s] != 0) have[SlotName(m, r, s)] += 1.0;
    }
    EXPECT_EQ(have, want);
    EXPECT_EQ(cb05.MCount(r), mwant);

    const std::map<std::string, double> products = Terms(row.at("products"));
    std::map<std::string, double> written;
    for (int s = firstproductslot; s <= maxrxnslots; ++s) {
      if (m.rxnspec[r][s] != 0) {
        written[SlotName(m, r, s)] += m.prodcoef[r][s - maxreactants];
      }
    }
    ASSERT_EQ(written.size(), products.size()) << row.at("products");
    for (const auto& [name, coef] : products) {
      ASSERT_EQ(written.count(name), 1u) << name;
      EXPECT_NEAR(written[name], coef, 1e-6) << name;
    }
  }
}

TEST(Cb05Example, ThermalRateConstantsAgreeWithTheCheckedValues) {
  Cb05 cb05;
  const Mechanism& m = cb05.mech;
  PhotFactors unit;
  unit.Fill(1.0f);
  Table<float, maxreactnum> rk;
  ASSERT_EQ(cb05.Run([&] {
    RateConst(rk, 298.15f, 1.0f, unit, m.nreact, RateMode::Full, m, cb05.console, cb05.report);
  }),
            "");
  const double cm = AirDensity(298.15f, 1.0f);
  const double cmppm = cm / 1.0E6;

  const auto rows = Csv(Data("cb05_rate_check.csv"));
  ASSERT_EQ(rows.size(), 133u);
  for (const auto& row : rows) {
    const int r = std::stoi(row.at("num"));
    // Back to molecule-cm-second units: each M written is [M], every other order [M]/1E6.
    const int mcount = cb05.MCount(r);
    const int order = m.rxnorder[r] + mcount;
    EXPECT_EQ(order, std::stoi(row.at("order"))) << "reaction " << r;
    double k = rk[r] / 60.0 / std::pow(cmppm, order - 1 - mcount) / std::pow(cm, mcount);
    if (const Fixed* f = FixedIn(r)) k /= f->ratio;
    const double checked = std::stod(row.at("k_298"));
    EXPECT_TRUE(FourDigits(k, checked))
        << "reaction " << r << " (" << row.at("reactants") << "): " << k << " against " << checked
        << " " << row.at("units");
  }
}

// The computed photolyses are put on the L tables' sunlight by the ratio of the clear-sky NO2
// rate to the NO2 rate of their own computation at each node; at 78 and 86 degrees that one is
// interpolated log-linearly between its 5-degree steps, as the computed values were.
TEST(Cb05Example, LightTablesAgreeWithTheCheckedPhotolysisRates) {
  Cb05 cb05;
  const Mechanism& m = cb05.mech;
  const double nodes[] = {0, 10, 20, 30, 40, 50, 60, 70, 78, 86};
  std::map<int, double> computed;
  for (const auto& row : Csv(Data("cb05_photolysis_bottomup_5deg.csv"))) {
    computed[std::stoi(row.at("sza"))] = std::stod(row.at("NO2_fullres"));
  }
  const auto computedNo2 = [&](double z) {
    const int below = static_cast<int>(z) / 5 * 5;
    if (below == z) return computed.at(below);
    const double f = (z - below) / 5.0;
    return std::exp((1 - f) * std::log(computed.at(below)) + f * std::log(computed.at(below + 5)));
  };
  const auto rows = Csv(Data("cb05_photolysis.csv"));
  ASSERT_EQ(rows.size(), 23u);
  const auto& no2 = rows.front();
  ASSERT_EQ(no2.at("reaction"), "R1");
  for (const auto& row : rows) {
    const int r = std::stoi(row.at("reaction").substr(1));
    SCOPED_TRACE("reaction " + std::to_string(r));
    int entry = 0;
    for (int i = 1; i <= m.nphotoreact; ++i) {
      if (m.photrxn[i] == r) entry = i;
    }
    ASSERT_NE(entry, 0) << "no photolysis";
    const bool scaled = row.at("method").starts_with("bottom-up");
    const double factor = m.rateinfo[m.photptr[entry]];
    for (int n = 0; n < 10; ++n) {
      const std::string column = "J_sza" + std::to_string(static_cast<int>(nodes[n]));
      double checked = std::stod(row.at(column));
      if (scaled) checked *= std::stod(no2.at(column)) / computedNo2(nodes[n]);
      const double written = factor * m.lighttab[entry][n + 1];
      EXPECT_TRUE(FourDigits(written, checked))
          << "at " << nodes[n] << " degrees: " << written << " against " << checked;
    }
  }
}

}  // namespace
