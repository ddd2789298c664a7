// The display in a browser: shows the frames the display sends, hands it the pointer, the
// buttons and the keys (from a mouse, a finger, the keyboard or the touch buttons under the
// page), and plays its tones. What the messages hold is said in page_updates.h
// (display to browser) and browser_input.h (browser to display).
"use strict";

(() => {
  const width = 640;
  const height = 480;
  const canvas = document.getElementById("page");
  const context = canvas.getContext("2d");
  const image = context.createImageData(width, height);
  const status = document.getElementById("status");
  const pad = document.getElementById("pad");
  const sound = document.getElementById("sound");
  const key = new URLSearchParams(location.search).get("key") || "";

  let palette = [];  // [r, g, b] per colour index, as the display sends it
  let socket = null;
  let retry_ms = 250;
  let audio = null;
  let tone = null;     // the oscillator sounding
  let asked = null;    // the tone the display sounds now: {frequency_hz, ends_ms}
  let muted = false;

  // --- showing the page ---------------------------------------------------------------

  const pad_gap = 8;

  // The largest whole scale of device pixels that fits, nearest-pixel, so that every page pixel
  // is the same square. Where that would draw a page pixel smaller than a CSS pixel (a phone,
  // whose CSS pixel is two or three device pixels), the page is as large as fits instead: the
  // whole width when upright. Held upright, the touch buttons take the room under it, the two
  // centred together.
  function fit() {
    const upright = innerHeight > innerWidth;
    pad.hidden = !upright;
    const pad_height = upright ? pad.offsetHeight + pad_gap : 0;
    const room_height = Math.max(innerHeight - pad_height, 1);
    const ratio = window.devicePixelRatio || 1;
    const whole = Math.floor(Math.min(innerWidth * ratio / width, room_height * ratio / height));
    const scale = whole >= ratio ? whole / ratio
                                 : Math.min(innerWidth / width, room_height / height);
    const top = Math.max(Math.floor((innerHeight - height * scale - pad_height) / 2), 0);
    canvas.style.width = width * scale + "px";
    canvas.style.height = height * scale + "px";
    canvas.style.left = Math.floor((innerWidth - width * scale) / 2) + "px";
    canvas.style.top = top + "px";
    const pad_width = Math.min(innerWidth - 2 * pad_gap, width * scale);
    pad.style.width = pad_width + "px";
    pad.style.left = Math.floor((innerWidth - pad_width) / 2) + "px";
    pad.style.top = top + height * scale + pad_gap + "px";
  }

  function show_palette(view) {
    palette = [];
    for (let i = 0; i < 16; i++) {
      palette.push([view.getUint8(1 + 3 * i), view.getUint8(2 + 3 * i), view.getUint8(3 + 3 * i)]);
    }
  }

  function put_pixel(offset, index) {
    const colour = palette[index] || [0, 0, 0];
    const data = image.data;
    data[offset] = colour[0];
    data[offset + 1] = colour[1];
    data[offset + 2] = colour[2];
    data[offset + 3] = 255;
  }

  function show_update(view) {
    let at = 1;
    const count = view.getUint16(at, true);
    at += 2;
    for (let r = 0; r < count; r++) {
      const left = view.getUint16(at, true);
      const top = view.getUint16(at + 2, true);
      const w = view.getUint16(at + 4, true);
      const h = view.getUint16(at + 6, true);
      at += 8;
      let n = 0;
      for (let y = top; y < top + h; y++) {
        for (let x = left; x < left + w; x++, n++) {
          const byte = view.getUint8(at + (n >> 1));
          put_pixel((y * width + x) * 4, n & 1 ? byte & 0x0f : byte >> 4);
        }
      }
      at += (n + 1) >> 1;
      context.putImageData(image, 0, 0, left, top, w, h);
    }
    canvas.dispatchEvent(new Event("update"));
  }

  // --- the speaker ----------------------------------------------------------------------

  // Made at once, since making it can take the browser a while; browsers let it sound only
  // once the person has done something on the page.
  const Audio = window.AudioContext || window.webkitAudioContext;
  if (Audio) {
    audio = new Audio();
  }

  // Browsers take a touch's end, a click or a key as the person's leave to sound, not a
  // finger going down; so every one of them asks.
  function wake_audio() {
    if (audio && audio.state !== "running" && audio.state !== "closed") {
      audio.resume();
    }
  }
  for (const kind of ["pointerdown", "pointerup", "touchend", "click", "keydown"]) {
    document.addEventListener(kind, wake_audio, true);
  }

  function stop_tone() {
    if (tone) {
      tone.stop();
      tone = null;
    }
  }

  // The window's speaker sounds at 4000 of 32768.
  const tone_level = 4000 / 32768;

  // What is left of the display's tone, if anything. A tone that came while the page could
  // not sound (the finger that asked for it had not lifted yet, or the sound was off) sounds
  // from then on, in time with the display, never later than it ends there.
  function sound_tone() {
    stop_tone();
    const left_ms = asked ? asked.ends_ms - performance.now() : 0;
    if (!audio || muted || audio.state !== "running" || left_ms <= 0 || asked.frequency_hz <= 0) {
      return;
    }
    const oscillator = audio.createOscillator();
    oscillator.type = "square";
    oscillator.frequency.value = asked.frequency_hz;
    const gain = audio.createGain();
    gain.gain.value = tone_level;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + left_ms / 1000);
    tone = oscillator;
  }

  function play_tone(view) {
    asked = { frequency_hz: view.getUint16(1, true),
              ends_ms: performance.now() + view.getUint32(3, true) };
    sound_tone();
  }
  if (audio) {
    audio.addEventListener("statechange", sound_tone);
  }

  sound.addEventListener("click", () => {
    muted = !muted;
    sound_tone();
    const label = muted ? "Remettre le son" : "Couper le son";
    sound.setAttribute("aria-pressed", String(muted));
    sound.setAttribute("aria-label", label);
    sound.title = label;
  });

  // --- the connection -------------------------------------------------------------------

  // What the page tells at its top, and its state for whoever looks (the tests): "connected",
  // "waiting" while it tries again, "ended" once it has stopped for good.
  function say(text, state) {
    status.textContent = text;
    status.hidden = !text;
    document.body.dataset.state = state;
  }

  function send(text) {
    if (socket && socket.readyState === WebSocket.OPEN) {
      socket.send(text);
    }
  }

  // The display, closing as it should, says goodbye with this code: nothing is left to show.
  const goodbye_code = 1001;

  function connect() {
    const scheme = location.protocol === "https:" ? "wss://" : "ws://";
    socket = new WebSocket(scheme + location.host + "/socket?key=" + encodeURIComponent(key));
    socket.binaryType = "arraybuffer";
    socket.onopen = () => {
      retry_ms = 250;
      say("", "connected");
    };
    socket.onmessage = (event) => {
      const view = new DataView(event.data);
      switch (String.fromCharCode(view.getUint8(0))) {
        case "P": show_palette(view); break;
        case "U": show_update(view); break;
        case "T": play_tone(view); break;
        case "N": show_pad(new TextDecoder().decode(new Uint8Array(event.data, 1))); break;
      }
    };
    socket.onclose = (event) => {
      socket = null;
      if (event.code === goodbye_code) {
        say("La session est terminée.", "ended");
      } else {
        try_again();
      }
    };
  }

  // Lost without a goodbye: the display died, or it was cut off, or it cannot take one more
  // browser. Once it answers again under another key (it was started anew), this address will
  // never be served again, and the page says so once; otherwise it tries again, less and less
  // often.
  function try_again() {
    say("Connexion à l'affichage perdue. Nouvelle tentative…", "waiting");
    const refused = fetch(location.href, { cache: "no-store" })
      .then((answer) => answer.status === 403, () => false);
    refused.then((key_refused) => {
      if (key_refused) {
        say("La clé de cette adresse n'est plus valable : ouvrez l'adresse que l'affichage " +
            "a donnée en démarrant.", "ended");
        return;
      }
      setTimeout(connect, retry_ms);
      retry_ms = Math.min(retry_ms * 2, 4000);
    });
  }

  // --- the pointer, its buttons and the keys --------------------------------------------

  function page_point(event) {
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * width / box.width);
    const y = Math.floor((event.clientY - box.top) * height / box.height);
    return Math.min(Math.max(x, 0), width - 1) + " " + Math.min(Math.max(y, 0), height - 1);
  }

  // The touch buttons and the sound switch are the page's own: what happens on them is not
  // the display's pointer.
  function on_controls(event) {
    return event.target instanceof Element && event.target.closest("#pad, #sound") !== null;
  }

  const buttons = { 0: "left", 2: "right" };

  // A finger on the page: a tap is a left click where it lifts; held still for long_press_ms,
  // it is the right button, down until it lifts, so that entry's cells and tiles can be
  // cleared; moved away first, it is the left button, dragged. Only the first finger counts.
  const long_press_ms = 500;
  const still_css_px = 10;
  let finger = null;  // {id, x, y (where it came down), at (its page point), button, timer}

  function hold_finger(button) {
    clearTimeout(finger.timer);
    finger.button = button;
    send("press " + button + " " + finger.at);
  }

  function finger_down(event) {
    if (finger) {
      return;
    }
    finger = { id: event.pointerId, x: event.clientX, y: event.clientY,
               at: page_point(event), button: null };
    finger.timer = setTimeout(() => hold_finger("right"), long_press_ms);
    send("move " + finger.at);
  }

  function finger_moved(event) {
    if (!finger.button &&
        Math.hypot(event.clientX - finger.x, event.clientY - finger.y) > still_css_px) {
      hold_finger("left");
    }
    finger.at = page_point(event);
    send("move " + finger.at);
  }

  function finger_up(event, lifted) {
    if (lifted) {
      finger.at = page_point(event);
      if (!finger.button) {
        hold_finger("left");
      }
    }
    clearTimeout(finger.timer);
    if (finger.button) {
      send("release " + finger.button + " " + finger.at);
    }
    finger = null;
  }

  function is_finger(event) {
    return finger !== null && event.pointerId === finger.id;
  }

  document.addEventListener("pointermove", (event) => {
    if (is_finger(event)) {
      finger_moved(event);
    } else if (event.pointerType !== "touch" && !on_controls(event)) {
      send("move " + page_point(event));
    }
  });
  document.addEventListener("pointerdown", (event) => {
    if (on_controls(event)) {
      return;
    }
    if (event.pointerType === "touch") {
      finger_down(event);
      event.preventDefault();
    } else if (event.button in buttons) {
      send("press " + buttons[event.button] + " " + page_point(event));
      document.documentElement.setPointerCapture(event.pointerId);
      event.preventDefault();
    }
  });
  document.addEventListener("pointerup", (event) => {
    if (is_finger(event)) {
      finger_up(event, true);
    } else if (event.pointerType !== "touch" && event.button in buttons && !on_controls(event)) {
      send("release " + buttons[event.button] + " " + page_point(event));
      event.preventDefault();
    }
  });
  document.addEventListener("pointercancel", (event) => {
    if (is_finger(event)) {
      finger_up(event, false);
    }
  });
  document.addEventListener("contextmenu", (event) => event.preventDefault());

  // The browser keeps its reload, full-screen and developer keys and its Ctrl shortcuts.
  function browser_key(event) {
    return event.metaKey || event.ctrlKey || ["F5", "F11", "F12"].includes(event.code);
  }

  // Which shift keys are held, as the events say: a shift the page did not see go down (it
  // was pressed elsewhere) counts as the left one.
  const shifts = new Set();
  function held_modifiers(event) {
    if (!event.shiftKey) {
      shifts.clear();
    } else if (shifts.size === 0) {
      shifts.add("left-shift");
    }
    const held = [...shifts];
    if (event.ctrlKey) held.push("ctrl");
    if (event.altKey) held.push("alt");
    return held;
  }

  // The character the key typed on the person's layout, as "U+31", when it typed one (its
  // key is one character, not a name such as "Enter" or "ArrowUp").
  function typed_character(event) {
    const characters = [...event.key];
    return characters.length === 1
      ? ["U+" + characters[0].codePointAt(0).toString(16).toUpperCase()]
      : [];
  }

  // A key press as the display takes it, from the keyboard's event or from a touch button,
  // which describes its key as that event would (code, key; no modifier held).
  function press_key(event) {
    send(["key", event.code, ...typed_character(event), ...held_modifiers(event)].join(" "));
  }

  document.addEventListener("keydown", (event) => {
    if (event.code === "ShiftLeft" || event.code === "ShiftRight") {
      shifts.add(event.code === "ShiftLeft" ? "left-shift" : "right-shift");
    }
    press_key(event);
    if (!browser_key(event)) {
      event.preventDefault();
    }
  });
  document.addEventListener("keyup", (event) => {
    shifts.delete(event.code === "ShiftLeft" ? "left-shift" : "right-shift");
  });

  // --- the touch buttons --------------------------------------------------------------

  // The keys of the program in front, a row each: the keypad's, which mean the same on every
  // keyboard layout. A label's weight is its share of the row's width.
  function touch_key(label, code, key, weight = 1) {
    return { label, code, key, weight };
  }
  const digit = (n) => touch_key(String(n), "Numpad" + n, String(n));
  const pads = {
    jeu: [
      [...[1, 2, 3, 4, 5, 6].map(digit), touch_key("Indice", "KeyH", "h", 1.6)],
      [touch_key("+", "NumpadAdd", "+"), touch_key("-", "NumpadSubtract", "-"),
       touch_key("x", "NumpadMultiply", "*"), touch_key("/", "NumpadDivide", "/"),
       touch_key("Annuler", "Backspace", "Backspace", 1.8),
       touch_key("Valider", "Enter", "Enter", 1.8)],
    ],
    donne: [[...[0, 1, 2, 3, 4].map(digit), touch_key("Jouer", "Enter", "Enter", 2)]],
  };
  const other_pad = [[touch_key("Entrée", "Enter", "Enter"),
                      touch_key("Échap", "Escape", "Escape")]];

  // The buttons for the program in front (its name as the display gives it).
  function show_pad(program) {
    document.body.dataset.program = program;
    const rows = Object.hasOwn(pads, program) ? pads[program] : other_pad;
    pad.replaceChildren(...rows.map((row) => {
      const line = document.createElement("div");
      line.append(...row.map((key) => {
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = key.label;
        button.style.flex = key.weight + " 1 0";
        button.classList.toggle("word", key.label.length > 1);
        // At once as a key goes down, and whatever finger or button presses it.
        button.addEventListener("pointerdown", (event) => {
          press_key(key);
          button.classList.add("down");
          event.preventDefault();
        });
        for (const kind of ["pointerup", "pointercancel", "pointerleave"]) {
          button.addEventListener(kind, () => button.classList.remove("down"));
        }
        return button;
      }));
      return line;
    }));
    fit();
  }

  addEventListener("resize", fit);
  show_pad("");
  say("Connexion à l'affichage…", "waiting");
  connect();
})();
