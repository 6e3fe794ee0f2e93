// The page around the game: the program's arguments from the address, the stored settings
// kept in the browser's persistent storage, the fullscreen button and the loading text.
//   ?bot=steady&seconds=30&seed=1&quality=Medium  a bot plays a round of the school; its JSON
//                                                 line lands in the element with id "sim"
//   ?log=1                                        the game's whole log on the console
"use strict";

(function () {
  var params = new URLSearchParams(location.search);
  var loading = document.getElementById("loading");
  var persistentFolder = "/persistent";

  // Only words the game knows go on its command line, each value as one argument.
  function gameArguments() {
    var bot = params.get("bot");
    var args = ["play"];
    if (params.get("log") === "1") args.push("--log");  // the whole log on the console
    if (!bot) return args.concat(["--settings", persistentFolder + "/settings.json"]);
    args.push("--bot", bot);
    [["seconds", "--seconds"], ["seed", "--seed"], ["quality", "--quality"]].forEach(function (p) {
      var value = params.get(p[0]);
      if (value !== null && value !== "") args.push(p[1], value);
    });
    return args;
  }

  // The sounds are rendered by workers while the game downloads (the page downloads none).
  // Each file lands in `sounds` as it is done; `soundsReady` runs once all are in, or at once
  // if the workers fail (the game then renders whatever is missing itself).
  var sounds = [];
  var soundsReady = null;
  var soundsDone = false;
  (function renderSounds() {
    var workers = Math.max(1, Math.min(3, (navigator.hardwareConcurrency || 2)));
    var running = workers;
    function finished() {
      if (--running > 0) return;
      soundsDone = true;
      if (soundsReady) soundsReady();
    }
    if (typeof Worker === "undefined") { running = 1; finished(); return; }
    for (var k = 0; k < workers; k++) {
      var worker = new Worker("synth-worker.js");
      worker.onmessage = function (event) {
        var m = event.data;
        if (m.file) sounds.push(m);
        if (m.error) console.warn("ember: a sound worker failed: " + m.error);
        if (m.done || m.error) { event.target.terminate(); finished(); }
      };
      worker.onerror = function (event) {
        console.warn("ember: a sound worker failed: " + event.message);
        event.target.terminate();
        finished();
      };
      worker.postMessage({ worker: k, workers: workers });
    }
  })();

  function syncStorage(fromStorage, done) {
    Module.FS.syncfs(fromStorage, function (error) {
      if (error) console.warn("ember: persistent storage: " + error);
      if (done) done();
    });
  }

  window.Module = {
    arguments: gameArguments(),
    canvas: document.getElementById("canvas"),
    persistentFolder: persistentFolder,
    preRun: [function () {
      // The game starts once the workers' sounds are in its file system.
      Module.addRunDependency("sounds");
      soundsReady = function () {
        var FS = Module.FS;
        FS.mkdirTree("/assets/sounds");
        sounds.forEach(function (s) { FS.writeFile("/assets/sounds/" + s.file, s.bytes); });
        sounds = [];
        Module.removeRunDependency("sounds");
      };
      if (soundsDone) soundsReady();
    }, function () {
      // The stored settings are read from IndexedDB before the game starts.
      var FS = Module.FS;
      FS.mkdir(persistentFolder);
      try {
        FS.mount(FS.filesystems.IDBFS, {}, persistentFolder);
      } catch (e) {
        console.warn("ember: no persistent storage; settings last for this visit only");
        Module.persistentFolder = "";
        return;
      }
      Module.addRunDependency("persistent settings");
      syncStorage(true, function () { Module.removeRunDependency("persistent settings"); });
    }],
    setStatus: function (text) { if (text) loading.textContent = "Laddar …"; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };

  // The game marks its first frame with an element of its own ("started"); until then the
  // page says it is loading (the sounds are rendered before the first frame).
  new MutationObserver(function (changes, observer) {
    if (!document.getElementById("started")) return;
    loading.classList.add("done");
    observer.disconnect();
  }).observe(document.body, { childList: true });

  // A closed tab or a page sent to the background keeps the latest settings: the game writes a
  // change it has not written yet (it writes when the page is idle), then the folder is stored.
  // Once per hiding: a closing tab may send both events, and a hidden page plays no frames.
  var settingsKept = false;
  function keepSettings() {
    if (settingsKept || !Module.persistentFolder || !Module.FS) return;
    settingsKept = true;
    if (document.getElementById("started") && Module._EmberFlushSettings)
      Module._EmberFlushSettings();
    syncStorage(false);
  }
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") keepSettings();
    else settingsKept = false;
  });
  window.addEventListener("pagehide", keepSettings);

  var fullscreen = document.getElementById("fullscreen");
  if (!document.fullscreenEnabled && !document.webkitFullscreenEnabled)
    fullscreen.classList.add("hidden");
  fullscreen.addEventListener("click", function () {
    var root = document.documentElement;
    if (document.fullscreenElement || document.webkitFullscreenElement) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
      return;
    }
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var entered = request.call(root, { navigationUI: "hide" });
    // A phone in fullscreen can hold the game sideways.
    if (entered && entered.then && screen.orientation && screen.orientation.lock)
      entered.then(function () { return screen.orientation.lock("landscape"); })
        .catch(function () {});
    document.getElementById("canvas").focus();
  });

  // Keys go to the game: Space must not scroll or press the fullscreen button.
  window.addEventListener("keydown", function (e) {
    if (e.code === "Space" || e.code.indexOf("Arrow") === 0) e.preventDefault();
  }, { passive: false });
  document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener("gesturestart", function (e) { e.preventDefault(); });
})();
