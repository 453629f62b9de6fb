# make run: install what is missing, build, start the program.
# make test: install what is missing, build, run every test.
# make package: install what is missing, build, make the Debian package in the build folder.
# Developers' builds treat warnings as errors; a plain cmake build only warns.
BUILD ?= build
JOBS ?= $(shell sh scripts/jobs.sh)

.PHONY: run test build package deps clean

deps:
	@sh scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRAVLOX_WERROR=ON
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@sh scripts/run.sh $(BUILD)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

package: build
	cmake --build $(BUILD) --target package

clean:
	rm -rf $(BUILD)
