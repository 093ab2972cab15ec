// The page's side of WebGalleryPicker: an <input type=file accept=image/*> opened on demand.
mergeInto(LibraryManager.library, {
  $PPGallery: {
    input: null,
    answer: null,  // {kind: 1 file | 2 cancelled | 3 unreadable | 4 too large, name, bytes, size}
    maxBytes: 0,
    // Opening a chooser on a phone needs a recent tap, which the game's tap in this frame is.
    open: function () {
      var g = PPGallery;
      if (!g.input) {
        var i = document.createElement('input');
        i.type = 'file';
        i.accept = 'image/*';
        i.style.display = 'none';
        i.addEventListener('change', function () {
          var file = i.files && i.files[0];
          i.value = '';
          if (!file) { g.answer = {kind: 2}; return; }
          if (file.size > g.maxBytes) { g.answer = {kind: 4, name: file.name, size: file.size}; return; }
          file.arrayBuffer().then(function (buffer) {
            g.answer = {kind: 1, name: file.name, bytes: new Uint8Array(buffer)};
          }, function () {
            g.answer = {kind: 3, name: file.name};
          });
        });
        i.addEventListener('cancel', function () { g.answer = {kind: 2}; });
        document.body.appendChild(i);
        g.input = i;
      }
      g.answer = null;
      g.input.click();
    },
  },

  pp_gallery_open__deps: ['$PPGallery'],
  pp_gallery_open: function (maxBytes) {
    if (!document.body) return 0;
    PPGallery.maxBytes = maxBytes;
    PPGallery.open();
    return 1;
  },

  pp_gallery_take__deps: ['$PPGallery', '$stringToNewUTF8', 'malloc'],
  pp_gallery_take: function (name, bytes, length) {
    var a = PPGallery.answer;
    if (!a) return 0;
    PPGallery.answer = null;
    HEAP32[name >> 2] = a.name !== undefined ? stringToNewUTF8(a.name) : 0;
    HEAP32[bytes >> 2] = 0;
    HEAPF64[length >> 3] = 0;
    if (a.kind === 4) HEAPF64[length >> 3] = a.size;
    if (a.kind !== 1) return a.kind;
    var p = _malloc(Math.max(1, a.bytes.length));
    if (!p) return 3;
    HEAPU8.set(a.bytes, p);
    HEAP32[bytes >> 2] = p;
    HEAPF64[length >> 3] = a.bytes.length;
    return 1;
  },
});
