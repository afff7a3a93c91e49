// The game's glue to the page, inside the compiled module (--pre-js): the
// run folder with the pack the page downloaded, the save folders in the
// browser's storage (IndexedDB), written back after every save, and full
// screen. The page (index.html) sets Module.raintreePack and the
// raintree* callbacks before it loads the module.

Module.preRun = Module.preRun || [];

// The run folder as on the desktop: /game holds the pack; save/ and savep/
// are kept in IndexedDB. Play waits until the stored saves are read.
Module.preRun.push(function raintreePrepareFolders() {
  FS.mkdir("/game");
  FS.mkdir("/game/save");
  FS.mkdir("/game/savep");
  if (Module.raintreePack) {
    FS.writeFile("/game/data.dat", Module.raintreePack);
    Module.raintreePack = null;  // the file system keeps its own copy
  }
  FS.chdir("/game");
  let storage = true;
  try {
    if (typeof indexedDB === "undefined" || indexedDB === null) {
      throw new Error("this browser has no IndexedDB");
    }
    FS.mount(IDBFS, {}, "/game/save");
    FS.mount(IDBFS, {}, "/game/savep");
  } catch (e) {
    storage = false;
    raintreeStorageRefused(e);
  }
  raintreeWatchSaves();
  if (!storage) {
    return;
  }
  addRunDependency("raintree-saves");
  FS.syncfs(true, function (error) {
    if (error) {
      raintreeStorageRefused(error);
    }
    removeRunDependency("raintree-saves");
  });
});

// Play goes on without storage; the console and the page say why. A later
// write may still succeed (a quota freed), so the state is kept per write.
let raintreeStorageWorks = true;
function raintreeStorageRefused(error) {
  const reason = error && error.message ? error.message : String(error);
  raintreeStorageWorks = false;
  console.error("Raintree Arcus: the browser's storage refused the saves (" + reason +
                "); the game plays on, but what is saved now may be lost when the page closes.");
  if (Module.raintreeStorageProblem) {
    Module.raintreeStorageProblem(reason);
  }
}

// Writes save/ and savep/ to IndexedDB. One write at a time; a request made
// during a write runs once more after it. Each write is one transaction:
// when it fails, what the storage held before stays.
let raintreeFlushing = false;
let raintreeFlushAgain = false;
Module.raintreeFlushCount = 0;
Module.raintreeFlush = function () {
  if (raintreeFlushing) {
    raintreeFlushAgain = true;
    return;
  }
  raintreeFlushing = true;
  FS.syncfs(false, function (error) {
    raintreeFlushing = false;
    if (error) {
      raintreeStorageRefused(error);
    } else {
      Module.raintreeFlushCount++;
      if (!raintreeStorageWorks) {
        raintreeStorageWorks = true;
        if (Module.raintreeStorageProblem) {
          Module.raintreeStorageProblem(null);
        }
      }
    }
    if (raintreeFlushAgain) {
      raintreeFlushAgain = false;
      Module.raintreeFlush();
    }
  });
};

// For the page's last moments (it is being left or hidden): every file of
// the save folders goes to the storage in one transaction per folder,
// begun before this returns, without first reading what the storage
// holds; a transaction begun goes on while the page closes.
Module.raintreeFlushNow = function () {
  for (const mount of FS.getMounts(FS.root.mount)) {
    const db = mount.type === IDBFS ? IDBFS.dbs[mount.mountpoint] : null;
    if (!db) continue;
    IDBFS.getLocalSet(mount, function (error, local) {
      if (error) return;
      let transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
      } catch (e) {
        raintreeStorageRefused(e);
        return;
      }
      transaction.onerror = function (event) {
        raintreeStorageRefused(transaction.error);
        event.preventDefault();
      };
      const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      for (const path of Object.keys(local.entries)) {
        IDBFS.loadLocalEntry(path, function (loadError, entry) {
          if (!loadError) IDBFS.storeRemoteEntry(store, path, entry, function () {});
        });
      }
      // Every write is queued by now: ask for the commit at once rather
      // than when the page's code next returns to the browser, which a
      // closing tab may never do.
      if (transaction.commit) transaction.commit();
    });
  }
};

// Every save is a file written, renamed or removed under the save folders:
// each such change asks for a write once the game's code has returned, so
// that the game file and the settings of one save go in one write.
function raintreeWatchSaves() {
  // The system calls hand over whole paths (relative ones made absolute).
  const inSaves = (path) => typeof path === "string" && /^\/game\/savep?(\/|$)/.test(path);
  let queued = false;
  const changed = () => {
    if (!queued) {
      queued = true;
      Promise.resolve().then(function () {
        queued = false;
        Module.raintreeFlush();
      });
    }
  };
  const rename = FS.rename;
  FS.rename = function (from, to) {
    const result = rename.apply(this, arguments);
    if (inSaves(from) || inSaves(to)) changed();
    return result;
  };
  const unlink = FS.unlink;
  FS.unlink = function (path) {
    const result = unlink.apply(this, arguments);
    if (inSaves(path)) changed();
    return result;
  };
  const close = FS.close;
  FS.close = function (stream) {
    const written = stream && (stream.flags & 3) !== 0 && inSaves(stream.path);
    const result = close.apply(this, arguments);
    if (written) changed();
    return result;
  };
}

// Full screen is the whole page's: its style sheet keeps the picture's
// shape. A request the browser refuses, or the browser's own way out,
// leaves full screen; the game asks for that once (raintreeTakeFullScreenLeft).
let raintreeFullScreenWanted = false;
let raintreeFullScreenLeft = false;
Module.raintreeSetFullScreen = function (on) {
  raintreeFullScreenWanted = on;
  const page = document.documentElement;
  // Without a recent click or key the browser would refuse and complain.
  const allowed = !navigator.userActivation || navigator.userActivation.isActive;
  if (on && !document.fullscreenElement && page.requestFullscreen && allowed) {
    page.requestFullscreen().catch(function (e) {
      console.warn("Raintree Arcus: full screen refused: " + e.message);
      if (raintreeFullScreenWanted) {
        raintreeFullScreenWanted = false;
        raintreeFullScreenLeft = true;
      }
    });
  } else if (on && !document.fullscreenElement) {
    raintreeFullScreenWanted = false;
    raintreeFullScreenLeft = true;
  } else if (!on && document.fullscreenElement && document.exitFullscreen) {
    document.exitFullscreen().catch(function () {});
  }
};
document.addEventListener("fullscreenchange", function () {
  if (!document.fullscreenElement && raintreeFullScreenWanted) {
    raintreeFullScreenWanted = false;
    raintreeFullScreenLeft = true;
  }
});
Module.raintreeTakeFullScreenLeft = function () {
  const left = raintreeFullScreenLeft;
  raintreeFullScreenLeft = false;
  return left ? 1 : 0;
};

// For bench/web-cost: from this call on, the main thread's time in each
// pass of the game's loop (ms) is added to Module.raintreePassTimes.
Module.raintreeMeasurePasses = function () {
  const times = [];
  Module.raintreePassTimes = times;
  const runIter = Browser.mainLoop.runIter;
  Browser.mainLoop.runIter = function (func) {
    const start = performance.now();
    runIter.call(this, func);
    times.push(performance.now() - start);
  };
};
