# The set-up commands of the README, plus the pieces they are made of. Each target first
# installs the Debian packages it needs, and only those (scripts/install-deps.sh GROUP...).
#   make demo      build, write the demo company, register, query it
#   make test      build, run every test (unit, Driver Manager, Wine)
#   make package   the Debian package build-package/corvant-odbc_VERSION_ARCH.deb
#   make tables    the table reference docs/tables/ (a page per table, an index, the join diagram)
#   make win32     the 32-bit Windows DLL build-win32/corvodbc.dll (stripped)
#   make win32-debug  the same unoptimised, its debug information inside
BUILD         ?= build
BUILD_WIN32   ?= build-win32
BUILD_WIN32_DEBUG ?= build-win32-debug
BUILD_PACKAGE ?= build-package
JOBS          ?= $(shell nproc)
CMAKE_FLAGS   ?=
# The nested builds' "Entering directory" lines say nothing useful.
MAKEFLAGS     += --no-print-directory

.PHONY: all deps build build-only win32 win32-debug test demo package tables clean

all: build

deps:
	@bash scripts/install-deps.sh test

# Everything, the tests included (a missing test package is an error, not a skipped test).
build: deps
	@$(MAKE) build-only CMAKE_FLAGS="-DCORVANT_TESTS=ON $(CMAKE_FLAGS)"

# TARGETS: what to build (everything when empty).
build-only:
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) $(if $(TARGETS),--target $(TARGETS))

win32:
	@bash scripts/install-deps.sh win32
	@cmake -S . -B $(BUILD_WIN32) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
	@cmake --build $(BUILD_WIN32) --target corvantodbc -j $(JOBS)

win32-debug:
	@bash scripts/install-deps.sh win32
	@cmake -S . -B $(BUILD_WIN32_DEBUG) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Debug \
	  -DCORVANT_STRIP_DLL=OFF >/dev/null
	@cmake --build $(BUILD_WIN32_DEBUG) --target corvantodbc -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

demo:
	@bash scripts/install-deps.sh demo
	@$(MAKE) build-only TARGETS="corvantodbc corvant-mkcompany"
	@bash scripts/demo.sh $(BUILD)

package:
	@bash scripts/install-deps.sh package
	@cmake -S . -B $(BUILD_PACKAGE) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DCORVANT_TESTS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD_PACKAGE) -j $(JOBS)
	@cd $(BUILD_PACKAGE) && cpack -G DEB
	@ls $(BUILD_PACKAGE)/*.deb

tables:
	@bash scripts/install-deps.sh tables
	@$(MAKE) build-only TARGETS=corvant-catalog
	@bash scripts/write-tables.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(BUILD_WIN32) $(BUILD_WIN32_DEBUG) $(BUILD_PACKAGE)
