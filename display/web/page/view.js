// The display in a browser: shows the frames the display sends, hands it the pointer, the
// buttons and the keys, and plays its tones. What the messages hold is said in page_updates.h
// (display to browser) and browser_input.h (browser to display).
"use strict";

(() => {
  const width = 640;
  const height = 480;
  const canvas = document.getElementById("page");
  const context = canvas.getContext("2d");
  const image = context.createImageData(width, height);
  const status = document.getElementById("status");
  const key = new URLSearchParams(location.search).get("key") || "";

  let palette = [];  // [r, g, b] per colour index, as the display sends it
  let socket = null;
  let retry_ms = 250;
  let audio = null;
  let tone = null;

  // --- showing the page ---------------------------------------------------------------

  // The largest whole scale of device pixels that fits, nearest-pixel; below one, the page
  // shrinks to fit.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const whole = Math.floor(Math.min(innerWidth * ratio / width, innerHeight * ratio / height));
    const scale = whole >= 1 ? whole / ratio : Math.min(innerWidth / width, innerHeight / height);
    canvas.style.width = width * scale + "px";
    canvas.style.height = height * scale + "px";
    canvas.style.left = Math.floor((innerWidth - width * scale) / 2) + "px";
    canvas.style.top = Math.floor((innerHeight - height * scale) / 2) + "px";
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
  if (window.AudioContext) {
    audio = new AudioContext();
  }

  function wake_audio() {
    if (audio && audio.state === "suspended") {
      audio.resume();
    }
  }

  function play_tone(view) {
    const frequency_hz = view.getUint16(1, true);
    const duration_ms = view.getUint32(3, true);
    if (tone) {
      tone.stop();
      tone = null;
    }
    if (!audio || frequency_hz <= 0 || duration_ms <= 0) {
      return;
    }
    const oscillator = audio.createOscillator();
    oscillator.type = "square";
    oscillator.frequency.value = frequency_hz;
    const gain = audio.createGain();
    gain.gain.value = 0.08;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + duration_ms / 1000);
    tone = oscillator;
  }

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

  const buttons = { 0: "left", 2: "right" };

  document.addEventListener("pointermove", (event) => send("move " + page_point(event)));
  document.addEventListener("pointerdown", (event) => {
    if (event.button in buttons) {
      send("press " + buttons[event.button] + " " + page_point(event));
      document.documentElement.setPointerCapture(event.pointerId);
      event.preventDefault();
    }
    wake_audio();
  });
  document.addEventListener("pointerup", (event) => {
    if (event.button in buttons) {
      send("release " + buttons[event.button] + " " + page_point(event));
      event.preventDefault();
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

  document.addEventListener("keydown", (event) => {
    if (event.code === "ShiftLeft" || event.code === "ShiftRight") {
      shifts.add(event.code === "ShiftLeft" ? "left-shift" : "right-shift");
    }
    send(["key", event.code, ...typed_character(event), ...held_modifiers(event)].join(" "));
    if (!browser_key(event)) {
      event.preventDefault();
    }
    wake_audio();
  });
  document.addEventListener("keyup", (event) => {
    shifts.delete(event.code === "ShiftLeft" ? "left-shift" : "right-shift");
  });

  addEventListener("resize", fit);
  fit();
  say("Connexion à l'affichage…", "waiting");
  connect();
})();
