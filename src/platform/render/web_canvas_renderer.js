// The page's side of WebCanvasRenderer: a 2D context over the canvas "#screen".
mergeInto(LibraryManager.library, {
  $PPCanvas: {
    canvas: null,
    ctx: null,
    // Made in pp_canvas_open (the library keeps only plain values here).
    images: null,   // id -> canvas holding the texture's pixels
    smooth: null,   // id -> bilinear filtering
    tinted: null,   // id * 2^24 + rgb (8 bits each, as drawn) -> canvas holding the tinted pixels
    texts: null,    // id -> canvas holding a text's picture
    spare: null,    // canvases of forgotten texts, for the next ones (a new context is slow)
    scratch: null,  // a 2D context for measuring
    tintsMade: 0,
    // The tinted copies of texture `id` go.
    untint: function (id) {
      PPCanvas.tinted.forEach(function (v, k) {
        if (Math.floor(k / 16777216) === id) PPCanvas.tinted.delete(k);
      });
    },
    byte: function (v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); },
    colour: function (r, g, b, a) {
      var c = PPCanvas.byte;
      return 'rgba(' + c(r) + ',' + c(g) + ',' + c(b) + ',' + Math.min(1, Math.max(0, a)) + ')';
    },
    white: function (r, g, b) { return r >= 0.999 && g >= 0.999 && b >= 0.999; },
    // The texture `id` multiplied by a colour, kept while the texture lives.
    tint: function (id, r, g, b) {
      // A number, so that a frame's lookups leave no strings behind.
      var byte = PPCanvas.byte;
      var key = id * 16777216 + byte(r) * 65536 + byte(g) * 256 + byte(b);
      var hit = PPCanvas.tinted.get(key);
      if (hit) return hit;
      var src = PPCanvas.images.get(id);
      ++PPCanvas.tintsMade;
      var c = document.createElement('canvas');
      c.width = src.width;
      c.height = src.height;
      var x = c.getContext('2d');
      x.drawImage(src, 0, 0);
      x.globalCompositeOperation = 'multiply';
      x.fillStyle = PPCanvas.colour(r, g, b, 1);
      x.fillRect(0, 0, c.width, c.height);
      x.globalCompositeOperation = 'destination-in';
      x.drawImage(src, 0, 0);
      if (PPCanvas.tinted.size > 512) PPCanvas.tinted.clear();
      PPCanvas.tinted.set(key, c);
      return c;
    },
    // Lines of `text` in the context's font, wrapped at `wrap` pixels (0: only at newlines),
    // with their widths.
    layout: function (ctx, text, wrap) {
      var lines = [];
      text.split('\n').forEach(function (paragraph) {
        var words = paragraph.split(' ');
        var line = '';
        for (var i = 0; i < words.length; ++i) {
          var next = line === '' ? words[i] : line + ' ' + words[i];
          if (wrap > 0 && line !== '' && ctx.measureText(next).width > wrap) {
            lines.push(line);
            line = words[i];
          } else {
            line = next;
          }
        }
        lines.push(line);
      });
      var widths = lines.map(function (l) { return ctx.measureText(l).width; });
      return {lines: lines, widths: widths, width: Math.max.apply(null, widths)};
    },
    font: function (em, bold) {
      return (bold ? 'bold ' : '') + Math.max(1, em) + 'px "DejaVu Sans", Verdana, sans-serif';
    },
    lineHeight: function (em) { return Math.ceil(em * 1.17); },
    // The largest size from `em` down to `minEm` at which every line of `text` fits `availW` by
    // `availH` pixels (0: any), as the desktop's text cache finds it.
    fitEm: function (ctx, text, em, minEm, availW, availH, bold) {
      var share = function (size) {
        ctx.font = PPCanvas.font(size, bold);
        var lay = PPCanvas.layout(ctx, text, 0);
        var f = 1;
        if (availW > 0 && lay.width > 0) f = Math.min(f, availW / lay.width);
        var h = lay.lines.length * PPCanvas.lineHeight(size);
        if (availH > 0 && h > 0) f = Math.min(f, availH / h);
        return f;
      };
      minEm = Math.min(Math.max(minEm, 1), em);
      var first = share(em);
      if (first >= 1) return em;
      // Glyphs grow about linearly with the size: start from the proportional size, then step.
      var size = Math.min(Math.max(Math.floor(em * first), minEm), em);
      while (size < em && share(size + 1) >= 1) ++size;
      while (size > minEm && share(size) < 1) --size;
      return size;
    },
    rgba: function (packed) {
      return 'rgba(' + (packed >>> 24) + ',' + ((packed >>> 16) & 255) + ',' + ((packed >>> 8) & 255) +
             ',' + (packed & 255) / 255 + ')';
    },
  },

  pp_canvas_open__deps: ['$PPCanvas'],
  pp_canvas_open: function () {
    PPCanvas.images = new Map();
    PPCanvas.smooth = new Map();
    PPCanvas.tinted = new Map();
    PPCanvas.texts = new Map();
    PPCanvas.spare = [];
    PPCanvas.scratch = document.createElement('canvas').getContext('2d');
    PPCanvas.canvas = document.getElementById('screen');
    PPCanvas.ctx = PPCanvas.canvas ? PPCanvas.canvas.getContext('2d', {alpha: false}) : null;
    return PPCanvas.ctx ? 1 : 0;
  },
  pp_canvas_width__deps: ['$PPCanvas'],
  pp_canvas_width: function () { return PPCanvas.canvas ? PPCanvas.canvas.width : 0; },
  pp_canvas_height__deps: ['$PPCanvas'],
  pp_canvas_height: function () { return PPCanvas.canvas ? PPCanvas.canvas.height : 0; },

  pp_canvas_begin__deps: ['$PPCanvas'],
  pp_canvas_begin: function (vx, vy, vw, vh, r, g, b, a) {
    var ctx = PPCanvas.ctx;
    ctx.restore();
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = PPCanvas.colour(r, g, b, a);
    ctx.fillRect(0, 0, PPCanvas.canvas.width, PPCanvas.canvas.height);
    ctx.beginPath();
    ctx.rect(vx, vy, vw, vh);
    ctx.clip();
  },

  pp_canvas_upload__deps: ['$PPCanvas'],
  pp_canvas_upload: function (id, rgba, width, height, smooth) {
    var c = PPCanvas.images.get(id) || document.createElement('canvas');
    c.width = width;
    c.height = height;
    var image = new ImageData(width, height);
    var row = width * 4;
    for (var y = 0; y < height; ++y) {  // the engine keeps the bottom row first
      var from = rgba + (height - 1 - y) * row;
      image.data.set(HEAPU8.subarray(from, from + row), y * row);
    }
    c.getContext('2d').putImageData(image, 0, 0);
    PPCanvas.images.set(id, c);
    PPCanvas.smooth.set(id, !!smooth);
    PPCanvas.untint(id);
  },
  pp_canvas_forget__deps: ['$PPCanvas'],
  pp_canvas_forget: function (id) {
    PPCanvas.images.delete(id);
    PPCanvas.smooth.delete(id);
    PPCanvas.untint(id);
  },

  pp_canvas_sprite__deps: ['$PPCanvas'],
  pp_canvas_sprite: function (id, sx, sy, sw, sh, x, y, w, h, cx, cy, rot, flipX, flipY, r, g, b, a) {
    var ctx = PPCanvas.ctx;
    ctx.setTransform(1, 0, 0, 1, x + cx, y + cy);
    if (rot) ctx.rotate(-rot * Math.PI / 180);
    ctx.translate(w / 2 - cx, h / 2 - cy);
    if (flipX || flipY) ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    ctx.globalAlpha = Math.min(1, Math.max(0, a));
    if (!id) {
      ctx.fillStyle = PPCanvas.colour(r, g, b, 1);
      ctx.fillRect(-w / 2, -h / 2, w, h);
      return;
    }
    var image = PPCanvas.white(r, g, b) ? PPCanvas.images.get(id) : PPCanvas.tint(id, r, g, b);
    if (!image) return;
    ctx.imageSmoothingEnabled = PPCanvas.smooth.get(id);
    ctx.drawImage(image, sx, sy, sw, sh, -w / 2, -h / 2, w, h);
  },

  pp_canvas_text_make__deps: ['$PPCanvas'],
  pp_canvas_text_make: function (id, utf8, em, bold, wrap, outline, fit, minEm, boxH, hAlign, fill,
                                 outlineColour, size) {
    var text = UTF8ToString(utf8);
    var m = PPCanvas.scratch;
    if (fit) {
      var avail = function (side) { return side > 0 ? Math.max(1, side - 2 * outline) : 0; };
      em = PPCanvas.fitEm(m, text, em, minEm, avail(wrap), avail(boxH), bold);
    }
    m.font = PPCanvas.font(em, bold);
    var lay = PPCanvas.layout(m, text, !fit && wrap > 0 ? Math.max(1, wrap - 2 * outline) : 0);
    var lineH = PPCanvas.lineHeight(em);
    var w = Math.ceil(lay.width + 2 * outline), h = lay.lines.length * lineH + 2 * outline;
    if (!(w > 0 && h > 0)) return 0;
    var c = PPCanvas.spare.pop() || document.createElement('canvas');
    c.width = w;  // also clears it and resets its context
    c.height = h;
    var ctx = c.getContext('2d');
    ctx.font = m.font;
    ctx.textBaseline = 'middle';
    ctx.textAlign = 'left';
    ctx.lineJoin = 'round';
    ctx.fillStyle = PPCanvas.rgba(fill);
    if (outline > 0) {
      ctx.strokeStyle = PPCanvas.rgba(outlineColour);
      ctx.lineWidth = 2 * outline;
    }
    for (var i = 0; i < lay.lines.length; ++i) {
      var lx = outline + (hAlign == 0 ? 0 : hAlign == 2 ? lay.width - lay.widths[i]
                                                        : (lay.width - lay.widths[i]) / 2);
      var ly = outline + i * lineH + lineH / 2;
      if (outline > 0) ctx.strokeText(lay.lines[i], lx, ly);
      ctx.fillText(lay.lines[i], lx, ly);
    }
    PPCanvas.texts.set(id, c);
    HEAP32[size >> 2] = w;
    HEAP32[(size >> 2) + 1] = h;
    HEAP32[(size >> 2) + 2] = em;
    return 1;
  },
  pp_canvas_text_forget__deps: ['$PPCanvas'],
  pp_canvas_text_forget: function (id) {
    var c = PPCanvas.texts.get(id);
    PPCanvas.texts.delete(id);
    if (!c || PPCanvas.spare.length >= 64) return;
    c.width = 0;  // its pixels go; its context stays for the next text
    c.height = 0;
    PPCanvas.spare.push(c);
  },

  pp_canvas_text_draw__deps: ['$PPCanvas'],
  pp_canvas_text_draw: function (id, x, y, w, h, cx, cy, rot, alpha) {
    var image = PPCanvas.texts.get(id);
    if (!image) return;
    var ctx = PPCanvas.ctx;
    ctx.setTransform(1, 0, 0, 1, x + cx, y + cy);
    if (rot) ctx.rotate(-rot * Math.PI / 180);
    ctx.globalAlpha = Math.min(1, Math.max(0, alpha));
    ctx.imageSmoothingEnabled = true;
    ctx.drawImage(image, -cx, -cy, w, h);
  },

  pp_canvas_tint_prepare__deps: ['$PPCanvas'],
  pp_canvas_tint_prepare: function (id, r, g, b) {
    if (!PPCanvas.white(r, g, b) && PPCanvas.images.has(id)) PPCanvas.tint(id, r, g, b);
  },
  pp_canvas_tints__deps: ['$PPCanvas'],
  pp_canvas_tints: function () { return PPCanvas.tintsMade; },

  pp_canvas_read__deps: ['$PPCanvas'],
  pp_canvas_read: function (rgba, width, height) {
    if (!PPCanvas.ctx || PPCanvas.canvas.width != width || PPCanvas.canvas.height != height) return 0;
    HEAPU8.set(PPCanvas.ctx.getImageData(0, 0, width, height).data, rgba);
    return 1;
  },
});
