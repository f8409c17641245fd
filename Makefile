BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Profile feedback: the programs are optimised with the counts of an instrumented tavro (built in
# $(BUILD)/training) simulating the example design day at several initial levels, as a planning
# run does (bench/profile_training.inp), once with the kernels compiled for its mechanism and
# once with the general code a planner's own mechanism runs on. PROFILE=0 builds without it.
PROFILE ?= 1
TRAINING := $(BUILD)/training
PROFILE_DATA := $(abspath $(BUILD))/profile
# Both builds see src/ through the same views of the layers and compile the same generated
# kernels, so that the paths agree.
LAYERS_ARGS := -DKESTO_LAYERS_DIR=$(abspath $(BUILD))/layers -DKESTO_KERNELS_DIR=$(abspath $(BUILD))/kernels
ifeq ($(PROFILE),1)
  PROFILE_ARGS := -DKESTO_PROFILE=use -DKESTO_PROFILE_DATA=$(PROFILE_DATA) $(LAYERS_ARGS)
else
  PROFILE_ARGS := -DKESTO_PROFILE=
endif

.PHONY: all programs configure profile test demo bench sanitize install clean fuzz

all: configure
ifeq ($(PROFILE),1)
	@$(MAKE) --no-print-directory profile
endif
	cmake --build $(BUILD) -j $(JOBS)

# The three programs alone, without the tests: what make demo runs.
programs: configure
ifeq ($(PROFILE),1)
	@$(MAKE) --no-print-directory profile
endif
	cmake --build $(BUILD) -j $(JOBS) --target tavro ganto isodraw

configure:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(PROFILE_ARGS) $(CMAKE_ARGS) >/dev/null

# The counts are made again whenever the instrumented tavro or the training input has changed.
profile:
	@cmake -S . -B $(TRAINING) -DCMAKE_BUILD_TYPE=Release -DKESTO_PROFILE=generate \
	  -DKESTO_PROFILE_DATA=$(PROFILE_DATA) $(LAYERS_ARGS) >/dev/null
	cmake --build $(TRAINING) -j $(JOBS) --target tavro
	@if [ ! -f $(PROFILE_DATA)/complete ] || [ $(TRAINING)/tavro -nt $(PROFILE_DATA)/complete ] || \
	    [ bench/profile_training.inp -nt $(PROFILE_DATA)/complete ] || \
	    [ examples/DESIGN.INP -nt $(PROFILE_DATA)/complete ]; then \
	  echo "Training run of the example design day for profile feedback" && \
	  rm -rf $(PROFILE_DATA) $(TRAINING)/run && mkdir -p $(TRAINING)/run && \
	  cp -r examples/. $(TRAINING)/run/ && \
	  sed '/^CALC;/,$$d' examples/DESIGN.INP > $(TRAINING)/run/TRAIN.INP && \
	  cat bench/profile_training.inp >> $(TRAINING)/run/TRAIN.INP && \
	  (cd $(TRAINING)/run && ../tavro -j 1 TRAIN >/dev/null && \
	    ../tavro -j 1 --general-kernels TRAIN >/dev/null) && \
	  touch $(PROFILE_DATA)/complete; \
	fi

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: programs
	rm -rf $(BUILD)/demo && mkdir -p $(BUILD)/demo && cp -r examples/. $(BUILD)/demo/
	cd $(BUILD)/demo && ../tavro DESIGN
	cd $(BUILD)/demo && ../tavro --csv DRAV
	cd $(BUILD)/demo && ../tavro ISOP
	cd $(BUILD)/demo && ../tavro ISOPF
	cd $(BUILD)/demo && ../tavro --csv SPREAD
	cd $(BUILD)/demo && ../tavro DESIGN05
	cd $(BUILD)/demo && ../tavro --csv DRAV05
	cd $(BUILD)/demo && ../tavro ISOP05
	cd $(BUILD)/demo && ../tavro BIOGENIC
	cd $(BUILD)/demo && ../tavro --csv DAY4 && ../tavro --csv DAY05
	@echo "The design day's report is $(BUILD)/demo/DESIGN.OUT"
	@echo "The control estimate's report is $(BUILD)/demo/DRAV.OUT, its CSV $(BUILD)/demo/DRAV-drav.csv"
	@echo "The isopleth grid's report is $(BUILD)/demo/ISOP.OUT, its data file $(BUILD)/demo/ISOP.ISO"
	@echo "The future year's grid is $(BUILD)/demo/ISOPF.ISO"
	@echo "The sensitivity table and the spread are in $(BUILD)/demo/SPREAD.OUT, their rows in $(BUILD)/demo/SPREAD-sensitivity.csv and SPREAD-spread.csv"
	@echo "The same day, estimate and grid with CB05 are $(BUILD)/demo/DESIGN05.OUT, DRAV05.OUT and ISOP05.ISO"
	@echo "The design day with biogenic isoprene is $(BUILD)/demo/BIOGENIC.OUT"
	@if [ -x $(BUILD)/ganto ]; then \
	  cd $(BUILD)/demo && ../ganto O3 ISOP < /dev/null && ../ganto O3F ISOPF < /dev/null && \
	  ../ganto O305 ISOP05 < /dev/null && \
	  echo "The plot-description files are $(BUILD)/demo/O3.PRN, of the future year $(BUILD)/demo/O3F.PRN, of CB05 $(BUILD)/demo/O305.PRN"; fi
	@if [ -x $(BUILD)/isodraw ]; then \
	  cd $(BUILD)/demo && ../isodraw O3 ISOP --drav SPREAD --future O3F && \
	  ../isodraw O305 ISOP05 --drav DRAV05 && \
	  for f in O3-*.svg; do echo "The isopleth diagram is $(BUILD)/demo/$$f"; done && \
	  for f in O305-*.svg; do echo "The CB05 isopleth diagram is $(BUILD)/demo/$$f"; done && \
	  ../isodraw --series DAY4 DAY05 && \
	  echo "The day under CB4 and CB05 is $(BUILD)/demo/DAY4+DAY05-series.svg"; fi

bench: all
	@if [ -x $(BUILD)/benchmarks ]; then $(BUILD)/benchmarks; else echo "no benchmarks yet"; fi

PREFIX ?= /usr/local
install: all
	cmake --install $(BUILD) --prefix $(PREFIX)

sanitize:
	$(MAKE) test BUILD=build-sanitize PROFILE=0 CMAKE_ARGS=-DKESTO_SANITIZE=ON

# Fuzz targets of fuzz/, built with clang and libFuzzer in a folder of their own and each run for
# FUZZ_SECONDS on the seeds of fuzz/corpus/<target>/ (fuzz/run.sh says what counts as a finding).
# The inputs the fuzzer keeps stay in $(FUZZ_BUILD)/corpus/ for the next run.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
FUZZ_TIMEOUT ?= 5
FUZZ_HANG_SECONDS ?= 300
FUZZ_TARGETS ?= $(basename $(notdir $(wildcard fuzz/*_fuzz.cpp)))
fuzz:
	@if ! command -v clang++ >/dev/null || ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' | \
	    clang++ -x c++ -fsanitize=fuzzer -o /dev/null - 2>/dev/null; then \
	  echo "Installing clang and libFuzzer" && export DEBIAN_FRONTEND=noninteractive && \
	  apt-get update && apt-get install -y --no-install-recommends clang libclang-rt-14-dev; \
	fi
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKESTO_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TIMEOUT) $(FUZZ_HANG_SECONDS) $(FUZZ_TARGETS)

clean:
	rm -rf build build-sanitize
