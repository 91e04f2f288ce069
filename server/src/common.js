'use strict';
// Small helpers shared by every domain: the generic server events and number texts.

// "notification" {"msg": code}: a code the client turns into Turkish text, or a ready sentence.
function notify(socket, msg) {
  socket.emit('notification', { msg });
}

// "updateCoinAndTicket" {"co", "ti"}: the user's balances as the server now holds them.
function sendCoinAndTicket(socket, coins, tickets) {
  socket.emit('updateCoinAndTicket', { co: coins, ti: tickets });
}

// Sentences the client shows unchanged (it has no code for them).
const TEXT = {
  notEnoughTickets: 'YETERSİZ BİLET',
  tooManyAttempts: 'ÇOK FAZLA DENEME YAPTINIZ. LÜTFEN BİRAZ SONRA TEKRAR DENEYİN',
  tooManySignups: 'BU ADRESTEN ÇOK FAZLA HESAP AÇILDI. LÜTFEN DAHA SONRA TEKRAR DENEYİN',
  fieldTooLong: 'GİRDİĞİNİZ BİLGİ ÇOK UZUN',
  usernameInvalid: 'KULLANICI ADINDA @ VE KONTROL KARAKTERLERİ KULLANILAMAZ',
  hiddenCharacters: 'GİRDİĞİNİZ BİLGİDE GÖRÜNMEYEN VEYA YÖN DEĞİŞTİREN KARAKTERLER KULLANILAMAZ',
  alreadyInRoom: 'ZATEN BİR ODADASINIZ',
  roomNotFound: 'ODA BULUNAMADI',
  discNotFound: 'DİSK BULUNAMADI',
  dailyTaken: 'BUGÜNÜN ÖDÜLÜNÜ ZATEN ALDINIZ',
  doublingOff: 'ÖDÜL ŞU AN İKİYE KATLANAMIYOR',
  adNotWatched: 'REKLAM SONUNA KADAR İZLENMEDİ',
  ticketLimit: 'BUGÜN DAHA FAZLA ÜCRETSİZ BİLET KAZANAMAZSINIZ',
  friendLimit: 'ARKADAŞ LİSTEN DOLU (EN FAZLA 30 ARKADAŞ)',
  theirFriendLimit: 'KULLANICININ ARKADAŞ LİSTESİ DOLU',
  theirRequestsFull: 'KULLANICININ BEKLEYEN ÇOK FAZLA İSTEĞİ VAR',
  friendRequestWaitingForYou: 'BU KULLANICI SANA ZATEN İSTEK GÖNDERDİ',
  friendRequestNotFound: 'ARKADAŞLIK İSTEĞİ BULUNAMADI',
  badFriendRequest: 'GEÇERSİZ ARKADAŞLIK İSTEĞİ',
  teamNameTooLong: 'TAKIM ADI EN FAZLA 24 KARAKTER OLABİLİR',
  teamNameInvalid: 'TAKIM ADINDA KONTROL KARAKTERLERİ KULLANILAMAZ',
  teamNameHidden: 'TAKIM ADINDA GÖRÜNMEYEN VEYA YÖN DEĞİŞTİREN KARAKTERLER KULLANILAMAZ',
  ownerOnly: 'BUNU YALNIZCA TAKIMIN SAHİBİ YAPABİLİR',
  ownerCannotBeBanished: 'TAKIM SAHİBİ TAKIMDAN ÇIKARILAMAZ',
  requestNotFound: 'KATILMA İSTEĞİ BULUNAMADI',
  joinRequestSent: 'KATILMA İSTEĞİN GÖNDERİLDİ',
  tooManyJoinRequests: 'AYNI ANDA EN FAZLA 10 TAKIMA İSTEK GÖNDEREBİLİRSİN',
  teamWaitingFull: 'BU TAKIMIN BEKLEYEN İSTEK LİSTESİ DOLU',
  declinedWait: 'BU İSTEĞİ ŞİMDİ TEKRAR GÖNDEREMEZSİN. DAHA SONRA TEKRAR DENE',
  requestCap: 'BUGÜN ÇOK FAZLA İSTEK GÖNDERDİN. YARIN TEKRAR DENE',
};

const DAY_MS = 24 * 60 * 60 * 1000;

// The day number (whole days since the epoch) of the time `ms` in the time zone `offsetMinutes` east of
// UTC: the reward day (economy.js) and the day of the request caps (requestlimits.js).
const dayNumber = (ms, offsetMinutes) => Math.floor((ms + offsetMinutes * 60000) / DAY_MS);

// A number as the client writes it: decimal text, point separator, exponent allowed.
const NUMBER_TEXT = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

// The value of a number text, NaN for anything else (parsed once: callers on the match's message path
// need the value as well as the check).
function numberOfText(v) {
  return typeof v === 'string' && v.length <= 40 && NUMBER_TEXT.test(v) ? Number(v) : NaN;
}

module.exports = { notify, sendCoinAndTicket, TEXT, numberOfText, dayNumber };
