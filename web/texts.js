// The pages' own texts in German and English, and the language of the pages
// and programs: the URL's lang, else the one chosen before (kept in
// localStorage), else the browser's first preferred language (German when it
// starts with "de", else English).
'use strict';

window.KolvarinTexts = (function () {
  const LANGUAGES = ['de', 'en'];
  const STORED = 'kolvarin-lang';
  const TEXTS = {
    de: {
      ended: 'Programm beendet',
      endedTitle: ' – beendet',
      error: 'Fehler: ',
      noData: 'Dieser Bildschirm zeigt keine Daten.',
      csvDownload: 'CSV herunterladen',
      exampleFile: 'ka_lunt.dat (Beispiel)',
      linkCopied: 'Der Link zur Lektion ist kopiert.',
      linkShown: 'Der Link zur Lektion steht unten: zum Kopieren markiert.',
      badLink: 'Der Link enthält keine lesbare Lektion; es läuft nichts.',
      linkBroken: 'Er ist beschädigt oder abgeschnitten.',
      linkTooLong: 'Er ist zu lang.',
      badLesson: 'Die Lektion ist fehlerhaft; es läuft nichts.',
      notALesson: '%s ist keine Lektion.',
      restarting: 'Das Programm startet jetzt neu, auf Englisch.',
      screenLabel: 'Bildschirm des Programms (sein Text steht darunter)',
      pictureLines: 'Grafik: der Titel von Kolvarin zeichnet bunte Linien; eine Taste beendet sie.',
      pictureTitle: 'Grafik: das Titelbild von Kolvarin.',
      pictureRuns: 'Grafik: Histogramm der absoluten Häufigkeiten der Runs in vielen Versuchen.',
      pictureLaw: 'Grafik: Gesetz der großen Zahlen, die durchschnittliche Anzahl der Runs über n Versuche.',
      picturePoker: 'Grafik: Balkendiagramm des Pokertests, geworfene und theoretische Häufigkeiten der Klassen.',
      pictureYear: 'Grafik: die belegten Plätze des Parkplatzes an den Wochentagen, Woche für Woche durch das Jahr.',
      pictureOther: 'Grafik.',
      demandFault: 'Die Bedarfsdatei ist fehlerhaft: %s',
      usersRead: '%s: %n Benutzer gelesen.',
      userRead: '%s: 1 Benutzer gelesen.',
      offlineAll: 'Offline verfügbar machen',
      offlineBusy: 'Die Programme werden geladen …',
      offlineDone: 'Alle Programme sind jetzt auch ohne Netz verfügbar.',
      offlineFailed: 'Das hat nicht geklappt; ohne Netz gibt es nur die schon geöffneten Programme.',
      screenCopied: 'Der Bildschirm ist als Text kopiert.',
      keyEnter: 'Enter',
      keyEscape: 'Esc',
      keyBackspace: '⌫ Löschen',
    },
    en: {
      ended: 'Program ended',
      endedTitle: ' – ended',
      error: 'Error: ',
      noData: 'This screen shows no data.',
      csvDownload: 'Download CSV',
      exampleFile: 'ka_lunt.dat (example)',
      linkCopied: 'The link to the lesson has been copied.',
      linkShown: 'The link to the lesson is below, selected for copying.',
      badLink: 'The link holds no readable lesson; nothing runs.',
      linkBroken: 'It is damaged or cut off.',
      linkTooLong: 'It is too long.',
      badLesson: 'The lesson is damaged; nothing runs.',
      notALesson: '%s is no lesson.',
      restarting: 'The program restarts now, in German.',
      screenLabel: 'The program\'s screen (its text follows)',
      pictureLines: 'Graphics: the title of Kolvarin draws coloured lines; a key ends them.',
      pictureTitle: 'Graphics: the title picture of Kolvarin.',
      pictureRuns: 'Graphics: histogram of the absolute frequencies of runs in many experiments.',
      pictureLaw: 'Graphics: law of large numbers, the average number of runs over n experiments.',
      picturePoker: 'Graphics: bar diagram of the poker test, thrown and theoretical frequencies of the classes.',
      pictureYear: 'Graphics: the car park\'s occupied spaces on the weekdays, week by week through the year.',
      pictureOther: 'Graphics.',
      demandFault: 'The demand file is faulty: %s',
      usersRead: '%s: %n users read.',
      userRead: '%s: 1 user read.',
      offlineAll: 'Make available offline',
      offlineBusy: 'Loading the programs …',
      offlineDone: 'All programs are now available without a network too.',
      offlineFailed: 'That did not work; without a network only the programs opened before are there.',
      screenCopied: 'The screen has been copied as text.',
      keyEnter: 'Enter',
      keyEscape: 'Esc',
      keyBackspace: '⌫ Delete',
    },
  };

  function stored() {
    try {
      return localStorage.getItem(STORED);
    } catch (e) {
      return null;  // storage refused (a private window, file://)
    }
  }

  // The web app manifest only where the page is served: from file:// the
  // browser cannot read it and says so in the console.
  if (location.protocol === 'http:' || location.protocol === 'https:') {
    const link = document.createElement('link');
    link.rel = 'manifest';
    link.href = 'manifest.webmanifest';
    document.head.append(link);
  }

  return {
    chosen(params) {
      const asked = params.get('lang');
      if (LANGUAGES.includes(asked)) return asked;
      const kept = stored();
      if (LANGUAGES.includes(kept)) return kept;
      const first = (navigator.languages && navigator.languages[0]) || navigator.language || '';
      return first.toLowerCase().startsWith('de') ? 'de' : 'en';
    },
    remember(language) {
      try {
        localStorage.setItem(STORED, language);
      } catch (e) {
        // Not kept: the URL still says it.
      }
    },
    text(language, key) {
      return TEXTS[language][key];
    },
    // The page's elements in the language: an element with data-en has its
    // German text in the page, its English one in the attribute (likewise
    // data-en-label for its aria-label, data-en-alt and data-en-href).
    apply(language) {
      document.documentElement.lang = language;
      for (const element of document.querySelectorAll('[data-en]')) {
        if (element.dataset.de === undefined) element.dataset.de = element.textContent;
        element.textContent = language === 'en' ? element.dataset.en : element.dataset.de;
      }
      for (const element of document.querySelectorAll('[data-en-label]')) {
        if (element.dataset.deLabel === undefined) element.dataset.deLabel = element.getAttribute('aria-label');
        element.setAttribute('aria-label', language === 'en' ? element.dataset.enLabel : element.dataset.deLabel);
      }
      // A link for one language (a lesson's keys are the language's).
      for (const element of document.querySelectorAll('[data-en-href]')) {
        if (element.dataset.deHref === undefined) element.dataset.deHref = element.getAttribute('href');
        element.setAttribute('href', language === 'en' ? element.dataset.enHref : element.dataset.deHref);
      }
      for (const element of document.querySelectorAll('[data-en-alt]')) {
        if (element.dataset.deAlt === undefined) element.dataset.deAlt = element.getAttribute('alt');
        element.setAttribute('alt', language === 'en' ? element.dataset.enAlt : element.dataset.deAlt);
      }
    },
  };
})();
