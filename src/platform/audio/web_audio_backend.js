// The page's side of WebAudioBackend.
mergeInto(LibraryManager.library, {
  $PPAudio: {
    ctx: null,
    buffers: null,  // clip id -> AudioBuffer
    voices: null,   // voice id -> {source, gain, buffer, loop, offset, startedAt, paused}
    next: 1,
    unlocked: false,
    // Starts `v` at its offset (seconds into the buffer).
    start: function (v) {
      var ctx = PPAudio.ctx;
      var source = ctx.createBufferSource();
      source.buffer = v.buffer;
      source.loop = v.loop;
      source.connect(v.gain);
      source.onended = function () {
        if (v.source === source && !v.paused) PPAudio.voices.delete(v.id);
      };
      v.source = source;
      v.startedAt = ctx.currentTime;
      source.start(0, v.offset);
    },
    position: function (v) {
      var t = v.offset + (PPAudio.ctx.currentTime - v.startedAt);
      var d = v.buffer.duration;
      return v.loop ? t % d : Math.min(t, d);
    },
  },

  pp_audio_open__deps: ['$PPAudio'],
  pp_audio_open: function () {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    PPAudio.ctx = new Context();
    PPAudio.buffers = new Map();
    PPAudio.voices = new Map();
    // The first tap or key lets sound out.
    var unlock = function () {
      PPAudio.ctx.resume().then(function () { PPAudio.unlocked = true; });
    };
    PPAudio.unlocked = PPAudio.ctx.state === 'running';
    ['pointerdown', 'keydown', 'touchend'].forEach(function (e) {
      window.addEventListener(e, unlock, {capture: true});
    });
    return 1;
  },

  pp_audio_upload__deps: ['$PPAudio'],
  pp_audio_upload: function (clipId, samples, frames, channels, rate) {
    var buffer = PPAudio.ctx.createBuffer(channels, frames, rate);
    var pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + frames * channels);
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var i = 0; i < frames; ++i) out[i] = pcm[i * channels + c] / 32768;
    }
    PPAudio.buffers.set(clipId, buffer);
  },

  pp_audio_play__deps: ['$PPAudio'],
  pp_audio_play: function (clipId, startFrame, loop, volume) {
    var buffer = PPAudio.buffers.get(clipId);
    if (!buffer) return 0;
    if (!PPAudio.unlocked && !loop) return 0;  // a one-shot before the first tap is not heard
    var gain = PPAudio.ctx.createGain();
    gain.gain.value = Math.min(1, Math.max(0, volume));
    gain.connect(PPAudio.ctx.destination);
    var v = {id: PPAudio.next++, gain: gain, buffer: buffer, loop: !!loop,
             offset: startFrame / buffer.sampleRate, paused: false};
    PPAudio.voices.set(v.id, v);
    PPAudio.start(v);
    return v.id;
  },

  pp_audio_pause__deps: ['$PPAudio'],
  pp_audio_pause: function (voice) {
    var v = PPAudio.voices.get(voice);
    if (!v || v.paused) return;
    v.offset = PPAudio.position(v);
    v.paused = true;
    v.source.stop();
  },

  pp_audio_resume__deps: ['$PPAudio'],
  pp_audio_resume: function (voice) {
    var v = PPAudio.voices.get(voice);
    if (!v || !v.paused) return;
    v.paused = false;
    PPAudio.start(v);
  },

  pp_audio_stop__deps: ['$PPAudio'],
  pp_audio_stop: function (voice) {
    var v = PPAudio.voices.get(voice);
    if (!v) return;
    PPAudio.voices.delete(voice);
    v.paused = true;
    try { v.source.stop(); } catch (e) {}
    v.gain.disconnect();
  },

  pp_audio_volume__deps: ['$PPAudio'],
  pp_audio_volume: function (voice, volume) {
    var v = PPAudio.voices.get(voice);
    if (v) v.gain.gain.value = Math.min(1, Math.max(0, volume));
  },

  pp_audio_active__deps: ['$PPAudio'],
  pp_audio_active: function (voice) { return PPAudio.voices.has(voice) ? 1 : 0; },
});
