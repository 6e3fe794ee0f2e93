// A worker of the page: renders its share of the game's sounds with the synthesiser
// (ember-synth.js) and posts each WAV file back as it is done.
//   in:  { worker: k, workers: n }
//   out: { file: "music_menu.wav", bytes: Uint8Array } ... then { done: true } or { error }
"use strict";
importScripts("ember-synth.js");

// The two music loops take most of the time: the first worker takes the menu's, the second
// the round's, and the short sounds go round the others (or to whoever is left).
function share(index, count, worker, workers) {
  if (workers === 1) return true;
  if (index === 0) return worker === 0;
  if (index === 1 || workers === 2) return worker === 1;
  return 1 + ((index - 2) % (workers - 1)) === worker;
}

onmessage = function (event) {
  const { worker, workers } = event.data;
  EmberSynth().then(function (synth) {
    synth.FS.mkdir("/out");
    const count = synth._ember_sound_count();
    for (let i = 0; i < count; i++) {
      if (!share(i, count, worker, workers)) continue;
      const file = synth.UTF8ToString(synth._ember_sound_file(i));
      if (!synth._ember_render_sound(i)) throw new Error("cannot render " + file);
      const bytes = synth.FS.readFile("/out/" + file);
      synth.FS.unlink("/out/" + file);
      postMessage({ file, bytes }, [bytes.buffer]);
    }
    postMessage({ done: true });
  }).catch(function (e) {
    postMessage({ error: String(e) });
  });
};
