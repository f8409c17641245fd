BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all test demo bench sanitize clean

all: $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_ARGS)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: all
	rm -rf $(BUILD)/demo && mkdir -p $(BUILD)/demo && cp -r examples/. $(BUILD)/demo/
	cd $(BUILD)/demo && ../tavro DESIGN
	@echo "The report is $(BUILD)/demo/DESIGN.OUT"

bench: all
	@if [ -x $(BUILD)/benchmarks ]; then $(BUILD)/benchmarks; else echo "no benchmarks yet"; fi

sanitize:
	$(MAKE) test BUILD=build-sanitize CMAKE_ARGS=-DKESTO_SANITIZE=ON

clean:
	rm -rf build build-sanitize
