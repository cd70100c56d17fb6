# Wraps CMake: `make demo` and `make test` are all a fresh machine needs.
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)

PREFIX := /usr/local
DESTDIR :=

FUZZ_SECONDS := 600

# Two builds of one commit give the same packages: their time stamps are the
# last commit's, unless the caller sets one; in a tree that is no checkout
# of its own (a release tarball), the date of the changelog's last entry.
SOURCE_DATE_EPOCH ?= $(shell if [ "$$(git rev-parse --show-toplevel 2>/dev/null)" = "$$(pwd -P)" ]; then \
    git log -1 --format=%ct; else date -d "$$(sed -n 's/^ -- .*>  //p' packaging/changelog | head -n 1)" +%s; fi)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

# What this machine can run: the cross builds and wine, which runs the
# Windows programs, are for x86-64 machines (wine runs no x86-64 program
# elsewhere).
HOST_ARCH := $(shell dpkg --print-architecture 2>/dev/null)

# The Windows cross build takes none of the host's flags (dpkg-buildflags
# exports some that mingw's linker does not know); it sets its own.
NO_HOST_FLAGS := env -u CFLAGS -u CXXFLAGS -u CPPFLAGS -u LDFLAGS

.PHONY: all demo test check deps deps-check release windows static dist install uninstall package fuzz bench clean

# make's Entering/Leaving lines stay out of what the builds print.
QUIET_MAKE := -- --no-print-directory

all: release

release: deps-build
	@cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD)/release -j $(JOBS) $(QUIET_MAKE)

demo: release
	@examples/demo.sh $(BUILD)/release

# The programs as other toolchains build them, each tested below as the
# native ones are: for arm64 and armhf with Debian's cross compilers (run
# under qemu-user), with clang and lld (whose compile commands the analysers
# read), and with GCC and gold. NAME:CMAKE ARGUMENTS, one a line.
OTHER_BUILDS := \
	lld:-DCMAKE_C_COMPILER=clang,-DCMAKE_CXX_COMPILER=clang++,-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld,-DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
	gold:-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold
# The static programs (make static), with musl's C library in them.
STATIC_BUILDS := static:-DPANELMSG_STATIC=ON
ifeq ($(HOST_ARCH),amd64)
OTHER_BUILDS += \
	arm64:-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake \
	armhf:-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/arm-linux-gnueabihf.cmake
STATIC_BUILDS += \
	static-arm64:-DPANELMSG_STATIC=ON,-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake \
	static-armhf:-DPANELMSG_STATIC=ON,-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/arm-linux-gnueabihf.cmake
WINDOWS_TESTS := -DPANELMSG_WINDOWS_DIR=$(CURDIR)/$(BUILD)/test-windows
endif
OTHER_BUILDS += $(STATIC_BUILDS)
# Where each one's programs are run from: a cross build's are run through
# the scripts it leaves in emulated/.
other_dir = $(CURDIR)/$(BUILD)/$(1)$(if $(findstring arm,$(1)),/emulated)
OTHER_DIRS := $(foreach b,$(OTHER_BUILDS),$(firstword $(subst :, ,$(b)))=$(call other_dir,$(firstword $(subst :, ,$(b)))))

# Debian's tools (dpkg, and what it installs: the cross compilers, wine,
# qemu-user, mingw-w64, musl, lintian) are what make test builds and runs
# with; without them it runs make check, and says so.
HAS_DPKG := $(shell command -v dpkg-query 2>/dev/null)

# The native build and its tests alone: the quick loop while working, and
# what any Unix with cmake, a C++ compiler, GoogleTest and libvterm runs.
check: deps-check
	@cmake -S . -B $(BUILD)/plain -DCMAKE_BUILD_TYPE=Debug -DPANELMSG_TESTS=ON -DPANELMSG_WERROR=ON \
	    -DPANELMSG_WINDOWS_DIR= -DPANELMSG_OTHER_BUILDS= >/dev/null
	@cmake --build $(BUILD)/plain -j $(JOBS) $(QUIET_MAKE)
	@cd $(BUILD)/plain && ctest --output-on-failure -j $(JOBS)

ifeq ($(HAS_DPKG),)
test: check
	@echo "make test ran make check alone: the other builds, wine and the analysers need Debian's tools (dpkg)."
else
# The tests twice (plain, with the Windows programs under wine and the
# other builds' programs beside the native ones, then under ASan/UBSan),
# the binaries' sizes, and the analysers; warnings are errors in the
# programs and the console throughout. The Windows programs the tests run
# are built apart from `make windows` ($(BUILD)/test-windows), so that their
# -Werror never meets its cache.
test: deps
	@$(NO_HOST_FLAGS) cmake -S . -B $(BUILD)/test-windows -DCMAKE_BUILD_TYPE=Release -DPANELMSG_WERROR=ON \
	    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/x86_64-w64-mingw32.cmake >/dev/null
	@cmake --build $(BUILD)/test-windows -j $(JOBS) --target panelmsg yesno winprobe $(QUIET_MAKE)
	@for b in $(OTHER_BUILDS); do \
	    name=$${b%%:*}; args=$$(echo "$${b#*:}" | tr ',' ' '); \
	    $(NO_HOST_FLAGS) cmake -S . -B $(BUILD)/$$name -DCMAKE_BUILD_TYPE=Release -DPANELMSG_WERROR=ON $$args >/dev/null && \
	    cmake --build $(BUILD)/$$name -j $(JOBS) --target panelmsg yesno $(QUIET_MAKE) || exit 1; \
	done
	@$(if $(WINDOWS_TESTS),,echo "Left out on $(HOST_ARCH): running the Windows programs (wine runs no x86-64 program here), and the arm64 and armhf cross builds, which run under qemu-user on x86-64.")
	@cmake -S . -B $(BUILD)/plain -DCMAKE_BUILD_TYPE=Debug -DPANELMSG_TESTS=ON -DPANELMSG_WERROR=ON \
	    -DPANELMSG_WINDOWS_DIR=$(if $(WINDOWS_TESTS),$(CURDIR)/$(BUILD)/test-windows,) \
	    "-DPANELMSG_OTHER_BUILDS=$(subst $() ,;,$(OTHER_DIRS))" >/dev/null
	@cmake --build $(BUILD)/plain -j $(JOBS) $(QUIET_MAKE)
	@echo "The tests$(if $(WINDOWS_TESTS),, (no Windows tests here)), with the other builds' programs$(if $(WINDOWS_TESTS), and the Windows programs under wine,):"
	@cd $(BUILD)/plain && ctest --output-on-failure -j $(JOBS)
	@cmake -S . -B $(BUILD)/sanitize -DCMAKE_BUILD_TYPE=Debug -DPANELMSG_TESTS=ON -DPANELMSG_SANITIZE=ON \
	    -DPANELMSG_WERROR=ON >/dev/null
	@cmake --build $(BUILD)/sanitize -j $(JOBS) $(QUIET_MAKE)
	@echo "Under the sanitizers (fewer tests: the packaging, Windows and other builds' tests run in the plain build only):"
	@cd $(BUILD)/sanitize && ctest --output-on-failure -j $(JOBS)
	@tools/sizes $(foreach b,$(OTHER_BUILDS),$(foreach p,panelmsg yesno,$(BUILD)/$(firstword $(subst :, ,$(b)))/$(p)))
	@tools/lint $(BUILD)/lld $(BUILD)/test-windows
endif

# panelmsg.exe and yesno.exe for 64-bit Windows, in $(BUILD)/windows.
windows:
	@tools/deps windows
	$(NO_HOST_FLAGS) cmake -S . -B $(BUILD)/windows -DCMAKE_BUILD_TYPE=Release \
	    -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/x86_64-w64-mingw32.cmake >/dev/null
	cmake --build $(BUILD)/windows -j $(JOBS)

# panelmsg and yesno linked statically against musl, one file each that
# runs on any Linux of its architecture: $(BUILD)/static (this machine's),
# and on x86-64 machines $(BUILD)/static-arm64 and $(BUILD)/static-armhf.
static:
	@tools/deps static
	@for b in $(STATIC_BUILDS); do \
	    name=$${b%%:*}; args=$$(echo "$${b#*:}" | tr ',' ' '); \
	    $(NO_HOST_FLAGS) cmake -S . -B $(BUILD)/$$name -DCMAKE_BUILD_TYPE=Release $$args >/dev/null && \
	    cmake --build $(BUILD)/$$name -j $(JOBS) --target panelmsg yesno $(QUIET_MAKE) || exit 1; \
	done

# The static programs of each architecture with the manual pages, the
# README and the licence, as panelmsg-VERSION-linux-ARCH.tar.gz in
# $(BUILD)/dist: the same bytes from any checkout of one commit.
dist: static
	@tools/dist $(BUILD) $(foreach b,$(STATIC_BUILDS),$(firstword $(subst :, ,$(b))))

# Honours PREFIX and DESTDIR: make install PREFIX=/usr DESTDIR=/tmp/stage
install: release
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)/release --prefix "$(PREFIX)"

# Removes what make install puts there, for the same PREFIX and DESTDIR, and
# nothing else: the list is this build's own, from an install to a scratch
# folder, whatever was installed before or after.
uninstall: release
	@tools/uninstall $(BUILD)/release "$(PREFIX)" "$(DESTDIR)"

# A .deb in $(BUILD)/release, its dependencies computed from the binaries,
# and a zip of the Windows programs in $(BUILD)/windows.
# Made under one umask, whatever the caller's: the packages' own members and
# files take their modes from it.
package: release windows
	@tools/deps package
	cd $(BUILD)/release && umask 0022 && cpack -G DEB
	cd $(BUILD)/windows && umask 0022 && cpack -G ZIP

# Each fuzz target for FUZZ_SECONDS, from the kept corpus; what they find
# lands in $(BUILD)/fuzz/corpus-*, crashes in $(BUILD)/fuzz/.
fuzz:
	@tools/deps fuzz
	cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	    -DCMAKE_CXX_COMPILER=clang++ -DPANELMSG_FUZZ=ON -DPANELMSG_SANITIZE=ON >/dev/null
	cmake --build $(BUILD)/fuzz -j $(JOBS) --target fuzz_message fuzz_keys
	for t in message keys; do \
	    mkdir -p $(BUILD)/fuzz/corpus-$$t && \
	    (cd $(BUILD)/fuzz && setsid -w fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        corpus-$$t $(CURDIR)/fuzz/corpus/$$t) || exit 1; \
	done

# The benchmark tables (not part of make test; see bench/README.md): the
# release beside the static musl build, a static glibc one and one without
# the hardening flags.
bench: release static
	cmake -S . -B $(BUILD)/release-unhardened -DCMAKE_BUILD_TYPE=Release -DPANELMSG_HARDEN=OFF >/dev/null
	cmake --build $(BUILD)/release-unhardened -j $(JOBS) --target panelmsg $(QUIET_MAKE)
	cmake -S . -B $(BUILD)/static-glibc -DCMAKE_BUILD_TYPE=Release -DPANELMSG_HARDEN=OFF \
	    -DCMAKE_EXE_LINKER_FLAGS=-static >/dev/null
	cmake --build $(BUILD)/static-glibc -j $(JOBS) --target panelmsg $(QUIET_MAKE)
	bench/run.sh $(CURDIR)/$(BUILD)/release $(CURDIR)/$(BUILD)/static $(CURDIR)/$(BUILD)/static-glibc \
	    $(CURDIR)/$(BUILD)/release-unhardened

deps-build:
	@tools/deps build

deps:
	@tools/deps test

deps-check:
	@tools/deps check

clean:
	rm -rf $(BUILD)
