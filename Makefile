# The two set-up commands: `make run` and `make test`. Both install what they need.
BUILD ?= build
FUZZ_BUILD ?= build-fuzz
JOBS ?= 2

.PHONY: all deps configure build run test fuzz fuzz-smoke bench package clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# The course runs in its content folder: the content root is the current folder.
# The tree is built from the course's sources (course/); a pupil's saved
# workbooks in it are not touched.
run: build
	$(BUILD)/larventa-tool content build $(BUILD)/content
	cd $(BUILD)/content && ../larventa

# Unit and scenario tests, then a short fuzz run of every parser under sanitizers.
test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure
	$(MAKE) fuzz-smoke

$(FUZZ_BUILD)/build.ninja: | deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARVENTA_FUZZ=ON

fuzz: $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $$(grep -ho 'add_larventa_fuzzer(fuzz_[a-z_0-9]*' fuzz/*.cmake | sed 's/.*(//')

# A short run of every fuzz target over its seeds: FUZZ_SECONDS each.
FUZZ_SECONDS ?= 15
fuzz-smoke: $(FUZZ_BUILD)/build.ninja
	scripts/fuzz-smoke.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The Debian package for schools (packaging/): build/larventa_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	@ls $(BUILD)/bench/ 2>/dev/null

clean:
	rm -rf $(BUILD) $(FUZZ_BUILD)
