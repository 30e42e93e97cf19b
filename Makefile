# The two set-up commands of the README, plus the pieces they are made of.
#   make demo   install what is missing, build, write the demo company, register, query it
#   make test   install what is missing, build, run every test (unit, Driver Manager, Wine)
BUILD       ?= build
BUILD_WIN32 ?= build-win32
BUILD_WIN32_DEBUG ?= build-win32-debug
JOBS        ?= $(shell nproc)
CMAKE_FLAGS ?=
# The nested builds' "Entering directory" lines say nothing useful.
MAKEFLAGS   += --no-print-directory

.PHONY: all deps build win32 win32-debug test demo clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

win32: deps
	@cmake -S . -B $(BUILD_WIN32) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
	@cmake --build $(BUILD_WIN32) --target corvantodbc -j $(JOBS)

# The DLL unoptimised, with its debug information inside it.
win32-debug: deps
	@cmake -S . -B $(BUILD_WIN32_DEBUG) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Debug \
	  -DCORVANT_STRIP_DLL=OFF >/dev/null
	@cmake --build $(BUILD_WIN32_DEBUG) --target corvantodbc -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	@bash scripts/demo.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_WIN32) $(BUILD_WIN32_DEBUG)
