# SPDX-License-Identifier: GPL-3.0-or-later
# make: build into build/. make run: set up, build, open the window. make test: set up, build,
# run every test (also under AddressSanitizer/UBSan, and the fuzzers when clang is there).
# make install: build and install under PREFIX (default /usr/local), staged under DESTDIR when
# given. make package: build/varn_<version>_amd64.deb.
BUILD := build
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

# make web: the browser version, build-web/varn.html.
WEB_BUILD := build-web
WEB_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: all build run test setup clean install package web

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

web:
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

setup:
	bash scripts/setup.sh

run: setup build
	./$(BUILD)/varn

test: setup build web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300
	bash scripts/sanitized_tests.sh $(JOBS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

package: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(WEB_BUILD)
