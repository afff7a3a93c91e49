// The page around the game: downloads the pack with a progress bar (and a
// retry when it fails), then starts the compiled game (raintree.js) on the
// canvas; keeps the picture sharp at whole scales; says in the page what
// the game cannot (storage refused, a fatal message, the game closed); and
// registers the service worker that keeps the game's files for offline play.
(function () {
  "use strict";

  // The page's own texts, in the languages of the game's catalogs.
  const TEXTS = {
    en: { loading: "Downloading the game: {0} of {1} MB", loadingNoTotal: "Downloading the game: {0} MB",
          failed: "The game could not be downloaded ({0}).", retry: "Try again", starting: "Starting…",
          storage: "Your browser refused to store the game ({0}). You can play on, but your progress will not be kept.",
          closed: "The game has closed.", again: "Play again", fatal: "The game stopped: {0}" },
    de: { loading: "Das Spiel wird geladen: {0} von {1} MB", loadingNoTotal: "Das Spiel wird geladen: {0} MB",
          failed: "Das Spiel konnte nicht geladen werden ({0}).", retry: "Erneut versuchen", starting: "Start…",
          storage: "Dein Browser verweigert das Speichern ({0}). Du kannst weiterspielen, aber dein Fortschritt wird nicht behalten.",
          closed: "Das Spiel wurde beendet.", again: "Wieder spielen", fatal: "Das Spiel wurde angehalten: {0}" },
    fr: { loading: "Téléchargement du jeu : {0} sur {1} Mo", loadingNoTotal: "Téléchargement du jeu : {0} Mo",
          failed: "Le jeu n’a pas pu être téléchargé ({0}).", retry: "Réessayer", starting: "Démarrage…",
          storage: "Votre navigateur refuse d’enregistrer le jeu ({0}). Vous pouvez continuer, mais votre progression ne sera pas gardée.",
          closed: "Le jeu est fermé.", again: "Rejouer", fatal: "Le jeu s’est arrêté : {0}" },
    es: { loading: "Descargando el juego: {0} de {1} MB", loadingNoTotal: "Descargando el juego: {0} MB",
          failed: "No se pudo descargar el juego ({0}).", retry: "Reintentar", starting: "Iniciando…",
          storage: "Tu navegador no permite guardar el juego ({0}). Puedes seguir jugando, pero tu progreso no se guardará.",
          closed: "El juego se ha cerrado.", again: "Jugar de nuevo", fatal: "El juego se detuvo: {0}" },
    it: { loading: "Download del gioco: {0} di {1} MB", loadingNoTotal: "Download del gioco: {0} MB",
          failed: "Impossibile scaricare il gioco ({0}).", retry: "Riprova", starting: "Avvio…",
          storage: "Il browser rifiuta di salvare il gioco ({0}). Puoi continuare, ma i progressi non saranno conservati.",
          closed: "Il gioco è stato chiuso.", again: "Gioca ancora", fatal: "Il gioco si è fermato: {0}" },
    pt_BR: { loading: "Baixando o jogo: {0} de {1} MB", loadingNoTotal: "Baixando o jogo: {0} MB",
             failed: "Não foi possível baixar o jogo ({0}).", retry: "Tentar de novo", starting: "Iniciando…",
             storage: "Seu navegador recusou guardar o jogo ({0}). Você pode continuar, mas o progresso não será mantido.",
             closed: "O jogo foi fechado.", again: "Jogar de novo", fatal: "O jogo parou: {0}" },
    pl: { loading: "Pobieranie gry: {0} z {1} MB", loadingNoTotal: "Pobieranie gry: {0} MB",
          failed: "Nie udało się pobrać gry ({0}).", retry: "Spróbuj ponownie", starting: "Uruchamianie…",
          storage: "Przeglądarka odmówiła zapisu gry ({0}). Możesz grać dalej, ale postęp nie zostanie zachowany.",
          closed: "Gra została zamknięta.", again: "Zagraj ponownie", fatal: "Gra została zatrzymana: {0}" },
    ru: { loading: "Загрузка игры: {0} из {1} МБ", loadingNoTotal: "Загрузка игры: {0} МБ",
          failed: "Не удалось загрузить игру ({0}).", retry: "Повторить", starting: "Запуск…",
          storage: "Браузер не разрешает сохранять игру ({0}). Можно играть дальше, но прогресс не сохранится.",
          closed: "Игра закрыта.", again: "Играть снова", fatal: "Игра остановлена: {0}" },
  };

  // The browser's first language that the page speaks.
  function pageLanguage() {
    const wanted = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "en"];
    for (const tag of wanted) {
      const lower = String(tag).toLowerCase();
      if (lower.startsWith("pt")) return "pt_BR";
      const base = lower.split("-")[0];
      if (TEXTS[base]) return base;
    }
    return "en";
  }
  const language = pageLanguage();
  const locale = language.replace("_", "-");
  document.documentElement.lang = locale;
  function text(key, ...values) {
    return TEXTS[language][key].replace(/\{(\d)\}/g, (_, i) => values[Number(i)]);
  }
  const megabytes = new Intl.NumberFormat(locale, { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  const mb = (bytes) => megabytes.format(bytes / 1e6);

  const canvas = document.getElementById("canvas");
  const panel = document.getElementById("panel");
  const status = document.getElementById("status");
  const fill = document.getElementById("fill");
  const retry = document.getElementById("retry");
  const notice = document.getElementById("notice");
  const message = document.getElementById("message");
  const messageText = document.getElementById("message-text");

  // Nearest-pixel scaling when a game pixel covers a whole number of
  // screen pixels; smooth scaling between.
  function markWholeScale() {
    const box = canvas.getBoundingClientRect();
    const factor = (box.width * (window.devicePixelRatio || 1)) / canvas.width;
    canvas.classList.toggle("whole", Math.abs(factor - Math.round(factor)) < 0.01 && factor >= 1);
  }
  window.addEventListener("resize", markWholeScale);
  markWholeScale();

  // A notice stays a while over the bottom of the game; a click sends it
  // away sooner.
  let noticeTimer = 0;
  function showNotice(shown) {
    notice.textContent = shown || "";
    notice.hidden = !shown;
    clearTimeout(noticeTimer);
    if (shown) noticeTimer = setTimeout(() => (notice.hidden = true), 20000);
  }
  notice.addEventListener("click", () => (notice.hidden = true));
  function showMessage(shown) {
    messageText.textContent = shown;
    message.hidden = false;
  }
  document.getElementById("message-ok").addEventListener("click", () => {
    message.hidden = true;
    canvas.focus();
  });

  // The pack, read as it arrives so that the bar moves; the sizes are the
  // bytes of the body (a compressed transfer shows no total).
  async function downloadPack() {
    const response = await fetch("data.dat");
    if (!response.ok) throw new Error("HTTP " + response.status);
    const encoded = response.headers.get("Content-Encoding");
    const total = encoded ? 0 : Number(response.headers.get("Content-Length")) || 0;
    if (!response.body || !response.body.getReader) {
      return new Uint8Array(await response.arrayBuffer());
    }
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      if (total > 0 && received <= total) {
        status.textContent = text("loading", mb(received), mb(total));
        fill.style.width = ((100 * received) / total).toFixed(1) + "%";
      } else {
        status.textContent = text("loadingNoTotal", mb(received));
      }
    }
    const pack = new Uint8Array(received);
    let at = 0;
    for (const part of parts) {
      pack.set(part, at);
      at += part.length;
    }
    return pack;
  }

  function startGame(pack) {
    status.textContent = text("starting");
    fill.style.width = "100%";
    window.Module = {
      canvas: canvas,
      raintreePack: pack,
      // The game's log (its standard output and error) goes to the console
      // as plain lines: it is a log, not a list of errors.
      print: (line) => console.log(line),
      printErr: (line) => console.log(line),
      raintreeShowMessage: (shown) => {
        console.error("Raintree Arcus: " + shown);
        showMessage(shown);
      },
      raintreeStorageProblem: (reason) => showNotice(reason === null ? "" : text("storage", reason)),
      raintreeClosed: (code) => {
        panel.hidden = false;
        fill.parentNode.hidden = true;
        status.textContent = text("closed");
        retry.textContent = text("again");
        retry.hidden = false;
        retry.onclick = () => location.reload();
        if (code !== 0) console.error("Raintree Arcus ended with code " + code);
      },
      onAbort: (what) => {
        const shown = text("fatal", what);
        console.error(shown);
        showMessage(shown);
      },
      onRuntimeInitialized: () => {
        panel.hidden = true;
        canvas.focus();
      },
    };
    const script = document.createElement("script");
    script.src = "raintree.js";
    script.onerror = () => failed(new Error("raintree.js"));
    document.body.appendChild(script);
    registerWorker();
  }

  function failed(error) {
    console.error("Raintree Arcus: the download failed: " + error.message);
    status.textContent = text("failed", error.message);
    retry.textContent = text("retry");
    retry.hidden = false;
  }

  async function load() {
    retry.hidden = true;
    fill.style.width = "0";
    status.textContent = text("loadingNoTotal", mb(0));
    let pack;
    try {
      pack = await downloadPack();
    } catch (error) {
      failed(error);
      return;
    }
    startGame(pack);
  }
  retry.onclick = load;

  // The service worker keeps every file of this build for the next visit
  // and for offline play. It is registered once the pack is here, so that
  // its first copy of the files comes from the browser's cache.
  function registerWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js").catch((error) => {
      console.warn("Raintree Arcus: no offline copy: " + error.message);
    });
  }

  // A tap or click on the canvas gives it the keyboard too.
  canvas.addEventListener("pointerdown", () => canvas.focus());
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());

  load();
})();
