// Files that must outlast the page. On the desktop the file system keeps them; in the browser the save folder
// is an IndexedDB mirror, written back after each save. Write-backs run one at a time: a save made while one
// runs starts one more write-back when it ends, however many saves came meanwhile. A write-back that fails,
// or that has not ended after a few seconds (a full quota can leave it hanging), counts as failed, and the
// next save starts a new one. A tab that does not hold the save (another tab does, or the browser has no
// storage) writes nothing back and every save fails.
#include "platform/platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, mirelunde_keep_files, (), {
    var state = Module.keepFiles || (Module.keepFiles = {running: false, again: false, failed: false, runs: 0,
                                                         failures: 0, generation: 0});
    var keeping = Module.keeping;
    var finish = function(ok, why) {
        if (!ok) {
            state.failed = true;
            state.failures++;
            console.error('mirelunde: the game could not be saved in the browser storage:', why);
        }
        if (keeping && keeping.kept) keeping.kept(ok);
    };
    if (Module.storageState !== 'ok' || (keeping && !keeping.allowed())) {
        finish(false, Module.storageState !== 'ok' ? 'no storage' : 'another tab holds the save');
        return;
    }
    if (state.running) {
        state.again = true;
        return;
    }
    state.running = true;
    var run = function() {
        state.runs++;
        var generation = ++state.generation;
        var timer = setTimeout(function() {
            if (generation !== state.generation) return;
            state.generation++;  // a late answer of this write-back is not waited for any more
            state.running = false;
            state.again = false;
            finish(false, 'no answer within ' + (Module.keepTimeout || 5000) + ' ms');
        }, Module.keepTimeout || 5000);
        FS.syncfs(false, function(error) {
            if (generation !== state.generation) return;
            clearTimeout(timer);
            if (state.again) {
                state.again = false;
                run();
                return;
            }
            state.running = false;
            finish(!error, error);
        });
    };
    run();
});

EM_JS(int, mirelunde_take_keep_failure, (), {
    var state = Module.keepFiles;
    if (!state || !state.failed) return 0;
    state.failed = false;
    return 1;
});
// clang-format on

void KeepWrittenFiles() {
    mirelunde_keep_files();
}

bool TakeKeepFailure() {
    return mirelunde_take_keep_failure() != 0;
}

// The page's import of a save file: written back as a save is.
extern "C" EMSCRIPTEN_KEEPALIVE void mirelunde_keep_files_now() {
    mirelunde_keep_files();
}

#else

void KeepWrittenFiles() {}

bool TakeKeepFailure() {
    return false;
}

#endif
