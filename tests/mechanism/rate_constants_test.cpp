#include "mechanism/rate_constants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "mechanism/mech_on.h"

namespace {

// A number as the reader stores it: read in single precision, kept in double.
double W(double written) {
  return static_cast<float>(written);
}

// cm is the air density in molecules per cm3, and ppm the part of it that makes up one ppm:
// 2.4614E19 and 2.4614E13 at 298.15 K and 1 atm. ppm is computed from cm, so cm must stay declared
// before it.
struct Air {
  double T, P, cm, ppm;
  Air(double t, double p) : T(t), P(p), cm(p * W(7.33875E21) / t), ppm(cm / 1.0E6) {}
};

// A falloff constant in molecule-cm-s units: low- and high-pressure limits, broadening F and
// width N.
double Troe(double k0, double kinf, double cm, double f, double n) {
  // The low-pressure rate as a fraction of the high limit. At x = 1 the logarithm is 0, the
  // exponent of f is 1 and the result is f * kinf / 2. Both limits must be positive.
  double x = k0 * cm / kinf;
  double lx = std::log10(x) / n;
  return k0 * cm / (1.0 + x) * std::pow(f, 1.0 / (1.0 + lx * lx));
}

// Reads a mechanism and starts its constants as a simulation does, at unit photolysis factors.
struct Evaluated : MechOn {
  PhotFactors photrate;
  RateConstants k;
  explicit Evaluated(const std::string& text) : MechOn(text) {
    EXPECT_EQ(Read(), "") << console_text;
    photrate.Fill(1.0f);
    StartRateConstants(k, mech);
  }
  std::string Eval(float T, float P, RateMode mode = RateMode::Full) {
    int n = mode == RateMode::Full ? mech.nreact : mech.nphotoreact;
    return Run([&] { RateConst(k.rk, T, P, photrate, n, mode, mech, console, report); });
  }
  std::string Plan(RatePlan& plan) {
    return Run([&] { PlanRateConst(plan, mech.nreact, RateMode::Full, mech, console, report); });
  }
};

// Every constant of a and b the same to the bit.
void ExpectSameBits(const Table<float, maxreactnum>& a, const Table<float, maxreactnum>& b,
                    int nreact) {
  for (int r = 1; r <= nreact; ++r) {
    EXPECT_EQ(std::bit_cast<std::uint32_t>(a[r]), std::bit_cast<std::uint32_t>(b[r]))
        << "reaction " << r;
  }
}

void ExpectClose(float actual, double expected, int rxn) {
  // A relative tolerance of 2e-6 allows for the rounding of a few single-precision steps. An
  // expected value of 0 would have to be met exactly.
  EXPECT_NEAR(actual, expected, std::fabs(expected) * 2e-6) << "reaction " << rxn;
}

constexpr const char* kCm =
    "MECH [CM]; CNUM; PAR,1; REACTIONS;\n"
    "O3 + NO = NO2 #1.8E-12@1370;                       {1}\n"
    "O = O3 #1.4E+3@-1175;                              {2}\n"
    "NO + NO2 + H2O = 2*HONO #4.4E-40;                  {3}\n"
    "= NO #0.01;                                        {4}\n"
    "O + O2 + M = O3 + M #6.0E-34^-2.3;                 {5}\n"
    "ROR = HO2 #2.0^1.5@-300;                           {6}\n"
    "OH + CO = HO2 %1#1.5E-13;                          {7}\n"
    "OH + HNO3 = NO3 %2#2.4E-14@-460&2.7E-17@-2199&6.5E-34@-1335;  {8}\n"
    "OH + NO2 = HNO3 #2.6E-30^-3.2&2.4E-11^-1.3;        {9}\n"
    "HO2 + NO2 = PNA #1.8E-31^-3.2&4.7E-12@-100&0.45;   {10}\n"
    "NO3 + NO2 = N2O5 #2.0E-30^-4.4@10&1.4E-12^-0.7@-5&0.35&1.33;  {11}\n"
    "N2O5 = NO3 + NO2 #1.0E-3^-3.5@11000&9.7E14^0.1@11080&0.45;    {12}\n"
    "C2O3 + NO2 = PAN #4.7E-12;                         {13}\n"
    "PAN = C2O3 + NO2 #8.6E-29@-950*E13;                {14}\n"
    "OH + OH = H2O2 #0.5*K2;                            {15}\n"
    "NO2 = NO + O #0.9/L1;                              {16}\n"
    "O3 = O1D #2.0@-100/R2;                             {17}\n"
    "OH + CO = HO2 %3#1.44E-13&2.381944E-20@0;          {18}\n"
    "HO2 + HO2 + H2O = H2O2 %3#3.22E-34@-2800&7.391304E-21@-400;   {19}\n"
    "O1D + M = O %3#2.0E-11@-100&1.0E-20@50;            {20}\n"
    "<";

TEST(RateConst, EveryFormInMoleculeCmUnits) {
  for (auto [T, P] : {std::pair{298.15f, 1.0f}, std::pair{310.0f, 0.9f}}) {
    Evaluated e(kCm);
    e.photrate[1] = 0.5f;
    e.photrate[2] = 0.25f;
    ASSERT_EQ(e.Eval(T, P), "");
    Air a(T, P);
    const auto& k = e.k.rk;
    double t = T;
    double k13 = W(4.7E-12) * a.ppm * 60;
    double keq = W(8.6E-29) * std::exp(950 / t);
    double expected[] = {
        W(1.8E-12) * std::exp(-1370 / t) * a.ppm * 60,
        W(1.4E3) * std::exp(1175 / t) * 60,
        W(4.4E-40) * a.ppm * a.ppm * 60,
        W(0.01) * 60 / a.ppm,
        1.0E6 * a.ppm * a.ppm * 60 * W(6.0E-34) * std::pow(t / 300, W(-2.3)),
        W(2.0) * std::pow(t / 300, W(1.5)) * std::exp(300 / t) * 60,
        W(1.5E-13) * (1 + 0.6 * P) * a.ppm * 60,
        0,  // the three-term form, below
        Troe(W(2.6E-30) * std::pow(t / 300, W(-3.2)), W(2.4E-11) * std::pow(t / 300, W(-1.3)), a.cm,
             0.6, 1.0) *
            a.ppm * 60,
        Troe(W(1.8E-31) * std::pow(t / 300, W(-3.2)), W(4.7E-12) * std::exp(100 / t), a.cm, W(0.45),
             1.0) *
            a.ppm * 60,
        Troe(W(2.0E-30) * std::pow(t / 300, W(-4.4)) * std::exp(-10 / t),
             W(1.4E-12) * std::pow(t / 300, W(-0.7)) * std::exp(5 / t), a.cm, W(0.35), W(1.33)) *
            a.ppm * 60,
        Troe(W(1.0E-3) * std::pow(t / 300, W(-3.5)) * std::exp(-11000 / t),
             W(9.7E14) * std::pow(t / 300, W(0.1)) * std::exp(-11080 / t), a.cm, W(0.45), 1.0) *
            60,
        k13,
        k13 / (keq * a.ppm),
        0,  // the K link, below
        0.5 * W(0.9) * 60,
        0.25 * W(2.0) * std::exp(100 / t) * 60,
        W(1.44E-13) * (1 + W(2.381944E-20) * a.cm) * a.ppm * 60,
        // a termolecular reaction: converted as third order, not as the three-term form's second
        W(3.22E-34) * std::exp(2800 / t) * (1 + W(7.391304E-21) * std::exp(400 / t) * a.cm) *
            a.ppm * a.ppm * 60,
        // with M written, the constant is multiplied by [M] as any constant is
        W(2.0E-11) * std::exp(100 / t) * (1 + W(1.0E-20) * std::exp(-50 / t) * a.cm) * 1.0E6 *
            a.ppm * 60,
    };
    double k0 = W(2.4E-14) * std::exp(460 / t);
    double k2 = W(2.7E-17) * std::exp(2199 / t);
    double k3m = W(6.5E-34) * std::exp(1335 / t) * a.cm;
    expected[7] = (k0 + k3m / (1 + k3m / k2)) * a.ppm * 60;
    expected[14] = W(0.5) * k[2];
    for (int r = 1; r <= 20; ++r) ExpectClose(k[r], expected[r - 1], r);
  }
}

TEST(RateConst, ReferenceConditionsInMoleculeCmUnits) {
  EXPECT_NEAR(AirDensity(298.15f, 1.0f), 2.4614E19, 0.0001E19);
  Evaluated e("MECH [CM]; CNUM; PAR,1; REAC; A + B = C #1.0E-12;<");
  ASSERT_EQ(e.Eval(298.15f, 1.0f), "");
  EXPECT_NEAR(e.k.rk[1], 1476.86, 0.005);
}

TEST(RateConst, PpmUnitsAreTakenAsWritten) {
  Evaluated e(
      "MECH; CNUM; PAR,1; REAC;\n"
      "A + B = C #4.33E-6; A = C #2.5^-3.7; A = C #1.5@0; = A #0.02;\n"
      "A + B = C #3.0@-200; A = C #0.1@-50*E5; A + M = B #1.0E-6;<");
  for (float T : {250.0f, 300.0f}) {
    ASSERT_EQ(e.Eval(T, 1.0f), "");
    const auto& k = e.k.rk;
    EXPECT_EQ(k[1], 4.33E-6f);
    if (T == 300.0f) {
      EXPECT_EQ(k[2], 2.5f);
    }
    EXPECT_EQ(k[3], 1.5f);
    EXPECT_EQ(k[4], 0.02f);
    ExpectClose(k[5], W(3.0) * std::exp(200.0 / T), 5);
    ExpectClose(k[6], k[5] / (W(0.1) * std::exp(50.0 / T)), 6);
    ExpectClose(k[7], 1.0, 7);  // [M] = 1.0E6 ppm
  }
}

TEST(RateConst, LinksAreResolvedInListOrderAfterTheReactions) {
  Evaluated e(
      "MECH; CNUM; PAR,1; REAC;\n"
      "A = B #2.0*K3; A = B #3.0*K1; A = B #5.0; A = B #7.0*K2;<");
  ASSERT_EQ(e.Eval(298.15f, 1.0f), "");
  const auto& k = e.k.rk;
  EXPECT_FLOAT_EQ(k[1], 10.0f);   // 2 x k3
  EXPECT_FLOAT_EQ(k[2], 30.0f);   // 3 x the final k1
  EXPECT_FLOAT_EQ(k[4], 210.0f);  // 7 x the final k2
}

TEST(RateConst, PhotolysisModeTouchesOnlyThePhotolysisReactions) {
  Evaluated e(kCm);
  ASSERT_EQ(e.Eval(298.15f, 1.0f), "");
  auto before = e.k.rk;
  e.photrate[1] = 0.2f;
  e.photrate[2] = 4.0f;
  ASSERT_EQ(e.Eval(280.0f, 1.0f, RateMode::Photolysis), "");
  for (int r : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18, 19, 20}) {
    EXPECT_EQ(e.k.rk[r], before[r]) << r;
  }
  ExpectClose(e.k.rk[16], 0.2 * W(0.9) * 60, 16);
  ExpectClose(e.k.rk[17], 4.0 * W(2.0) * std::exp(100 / 280.0) * 60, 17);
}

// The stops come when a simulation starts; after the fixed text they name the reaction and the
// line it was read on.
TEST(RateConst, StopsOnFormsItCannotEvaluate) {
  const std::string photolysis =
      "ERROR in MECH - NO photolytic falloff rxns\n Err: cmd.INP line 3: reaction 2 is a "
      "photolysis reaction (/L or /R) with a special or falloff rate: a photolysis rate is #A, "
      "#A^n, #A@E or #A^n@E times its light table";
  const std::string falloff = "ERROR-Cannot have zero or third order falloff rxn.\n Err: cmd.INP ";
  const std::string orders = ": a falloff rate is for reactions of order 1 or 2";
  struct Case {
    const char* reactions;
    RateMode mode;
    std::string stop;
    const char* console;
    const char* report;
  } cases[] = {
      {"A = B #1.0/L1;\nC = D #1.0&2.0/L1;", RateMode::Full, photolysis, "", ""},
      {"A = B #1.0/L1;\nC = D %2#1.0@1&2.0@2&3.0@3/L1;", RateMode::Full, photolysis, "", ""},
      {"A = B #1.0/L1;\nC = D %3#1.0@1&2.0@2/L1;", RateMode::Full, photolysis, "", ""},
      {"A = B #1.0/L1;\nC = D #1.0&2.0&0.5/L1;", RateMode::Photolysis, photolysis, "", ""},
      {"A + B + C + M = D #1.0;", RateMode::Full,
       "ERROR in MECH\n Err: cmd.INP line 2: reaction 1 is of order 4 with its M counted: a rate "
       "constant is of order 3 at most",
       " Cannot have a 3rd order rxn with \"/M\"\n", ""},
      {"A = B #1.0;\n\n A + B + M = C #1.0&2.0;", RateMode::Full,
       falloff + "line 4: reaction 2 has a falloff rate and is of order 3 with its M counted" +
           orders,
       "", " Error in reaction 2\n"},
      {"A + B + C = D #1.0&2.0;", RateMode::Full,
       falloff + "line 2: reaction 1 has a falloff rate and is of order 3" + orders, "",
       " Error in reaction 1\n"},
      {"= A #1.0&2.0;", RateMode::Full,
       falloff + "line 2: reaction 1 has a falloff rate and is of order 0" + orders, "",
       " Error in reaction 1\n"},
  };
  for (const Case& c : cases) {
    Evaluated e(std::string("MECH [CM]; CNUM; PAR,1; REAC;\n") + c.reactions + "<");
    EXPECT_EQ(e.Eval(298.15f, 1.0f, c.mode), c.stop) << c.reactions;
    EXPECT_EQ(e.console_text, c.console) << c.reactions;
    EXPECT_EQ(e.report_text, c.report) << c.reactions;
  }
  // One reactant with M is a second-order falloff: accepted.
  Evaluated ok("MECH [CM]; CNUM; PAR,1; REAC; A + M = B #1.0E-30&1.0E-11;<");
  EXPECT_EQ(ok.Eval(298.15f, 1.0f), "");
  Air a(298.15, 1.0);
  ExpectClose(ok.k.rk[1], Troe(1.0E6 * W(1.0E-30), W(1.0E-11), a.cm, 0.6, 1.0) * a.ppm * 60, 1);
}

TEST(PrepareReactions, OrdersFromTheFilledSlots) {
  Evaluated e(
      "MECH; CNUM; PAR,1; REAC;\n"
      "A = B #1.0; A + B = C #1.0; A + B + C = D #1.0; = A #1.0; A + M = B #1.0;<");
  // The reader prepares the table as it closes the list.
  const int orders[] = {1, 2, 3, 1, 1};
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(e.mech.rxnorder[r], orders[r - 1]) << r;
    EXPECT_EQ(e.k.rk[r], 1.0f) << r;  // what a simulation's constants start from
  }
  e.mech.rxnspec[1][4] = -2;
  PrepareReactions(e.mech);
  EXPECT_EQ(e.mech.rxnspec[1][4], 2);
  EXPECT_EQ(e.mech.rxnorder[3], 3);
}

}  // namespace

TEST(RateConst, ACacheGivesTheConstantsOfAFullEvaluation) {
  // Reaction 14's constant is divided by its *E link after the reactions, reaction 15's factor
  // multiplied by its *K link, and reactions 16 and 17 follow their photolysis rates: none of
  // them may be taken from the cache, even at the temperature it was filled at. A call from the
  // inputs of the one before evaluates nothing and must leave what it would write.
  Evaluated cached(kCm);
  Evaluated fresh(kCm);
  RatePlan plan;
  ASSERT_EQ(cached.Plan(plan), "");
  EXPECT_GT(plan.nthermal, 0);
  EXPECT_LT(plan.nthermal, plan.nstep);
  EXPECT_EQ(plan.nphoto, 2);
  EXPECT_TRUE(plan.repeatable);
  const struct {
    float T, P, photo1;
  } calls[] = {{298.15f, 1.0f, 0.5f}, {298.15f, 1.0f, 0.7f}, {298.15f, 1.0f, 0.7f},
               {310.0f, 1.0f, 0.7f},  {310.0f, 0.9f, 0.7f},  {310.0f, 0.9f, 0.0f},
               {310.0f, 0.9f, 0.0f},  {310.0f, 0.9f, -0.0f}, {298.15f, 1.0f, 0.3f}};
  for (const auto& c : calls) {
    SCOPED_TRACE(testing::Message() << "T " << c.T << " P " << c.P << " photolysis " << c.photo1);
    for (Evaluated* e : {&cached, &fresh}) {
      e->photrate[1] = c.photo1;
      e->photrate[2] = 2.0f * c.photo1;
    }
    EvalRateConst(plan, cached.k, c.T, c.P, cached.photrate, cached.mech);
    fresh.k.rk.Fill(-1.0f);  // whatever the table held is overwritten
    ASSERT_EQ(fresh.Eval(c.T, c.P), "");
    ExpectSameBits(cached.k.rk, fresh.k.rk, cached.mech.nreact);
  }
}

TEST(RateConst, AClampedStartIsEvaluatedAgainFromTheSameInputs) {
  // A negative scale factor gives a negative photolysis constant, which only the start of a
  // simulation makes 0: the next evaluation from the same inputs must give it back.
  Evaluated e("MECH; CNUM; PAR,1; REAC; A = B #-2.0/L1; B = C #3.0@-100;<");
  RatePlan plan;
  ASSERT_EQ(e.Plan(plan), "");
  EvalRateConst(plan, e.k, 300.0f, 1.0f, e.photrate, e.mech);
  EXPECT_EQ(e.k.rk[1], -2.0f);
  ClampPhotolysisConstants(e.k, e.mech);
  EXPECT_EQ(e.k.rk[1], 0.0f);
  EvalRateConst(plan, e.k, 300.0f, 1.0f, e.photrate, e.mech);
  EXPECT_EQ(e.k.rk[1], -2.0f);
  // In the dark (-0, not below 0) nothing is clamped, and the start's constants stand for the
  // next evaluation from the same inputs: it writes nothing, which a planted value shows.
  e.photrate[1] = 0.0f;
  StartRateConstants(e.k, e.mech);
  EvalRateConst(plan, e.k, 300.0f, 1.0f, e.photrate, e.mech);
  ClampPhotolysisConstants(e.k, e.mech);
  e.k.rk[2] = 7.0f;
  EvalRateConst(plan, e.k, 300.0f, 1.0f, e.photrate, e.mech);
  EXPECT_EQ(e.k.rk[2], 7.0f);
  EvalRateConst(plan, e.k, 301.0f, 1.0f, e.photrate, e.mech);
  EXPECT_FLOAT_EQ(e.k.rk[2], 3.0f * std::exp(100.0f / 301.0f));
}
