// Files that must outlast the page. On the desktop the file system keeps them; in the browser the save folder
// is an IndexedDB mirror, written back after each save. Write-backs run one at a time: a save made while one
// runs starts one more write-back when it ends, however many saves came meanwhile.
#include "platform/platform.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// clang-format off
EM_JS(void, mirelunde_keep_files, (), {
    var state = Module.keepFiles || (Module.keepFiles = {running: false, again: false, failed: false, runs: 0});
    if (state.running) {
        state.again = true;
        return;
    }
    state.running = true;
    var run = function() {
        state.runs++;
        FS.syncfs(false, function(error) {
            if (error) {
                state.failed = true;
                console.error('mirelunde: the game could not be saved in the browser storage:', error);
            }
            if (state.again) {
                state.again = false;
                run();
                return;
            }
            state.running = false;
            if (Module.onFilesKept) Module.onFilesKept(!error);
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

#else

void KeepWrittenFiles() {}

bool TakeKeepFailure() {
    return false;
}

#endif
