# Tessel: the desktop app, its client and the stand-in service.
#   make run    build everything and open the app against the stand-in service with demo data
#   make test   install what is missing, build, run every test layer, print "N passed, N failed"

BUILD ?= build
JOBS ?= 2
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The compiler cache keys on paths relative to the checkout, so every clone on a machine shares it.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: all deps client build test run bench fuzz clean

all: build

deps:
	scripts/install-deps

client: deps
	cd client && npm run --silent build

build: client
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	nice ninja -C $(BUILD) -j$(JOBS)

# The build's time is handed to the test script, so every run ends with each layer's time.
test:
	@start=$$(date +%s); $(MAKE) --no-print-directory build && \
	  TESSEL_BUILD_SECONDS=$$(( $$(date +%s) - start )) scripts/test

run: build
	scripts/run

bench: build
	nice ninja -C $(BUILD) -j$(JOBS) bookmarks_bench asset_serving_bench minimal_webview service_bench
	scripts/bench

fuzz: deps
	scripts/fuzz

clean:
	rm -rf $(BUILD) build-fuzz client/dist
