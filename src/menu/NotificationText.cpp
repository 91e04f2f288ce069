/*
 * Maps short notification codes to Turkish sentences by scanning a constant table from the top,
 * and returns the input itself when no row matches.
 */
#include "NotificationText.h"

#include <array>
#include <utility>

namespace {
using Entry = std::pair<std::string_view, std::string_view>;

// The rows are views of string literals, which live as long as the program, so the table needs no
// setup or cleanup. Its size is deduced from the rows, which works because each is spelled as an
// Entry; a new text needs just one more row. Two codes may share a text, as "offline" and
// "userOffline" do, but a code repeated further down would not be reached.
constexpr std::array kNotificationTexts = {
    Entry{"friendInvitationSent", "ARKADAŞLIK İSTEĞİ GÖNDERİLDİ"},
    Entry{"offline", "KULLANICI ÇEVRİMDIŞI"},
    Entry{"userOffline", "KULLANICI ÇEVRİMDIŞI"},
    Entry{"inGame", "KULLANICI OYUNDA"},
    Entry{"userInGameOrOffline", "KULLANICI OYUNDA VEYA ÇEVRİMDIŞI"},
    Entry{"usernameNotFound", "KULLANICI ADI BULUNAMADI"},
    Entry{"userOnline", "KULLANICI ZATEN GİRİŞ YAPMIŞ. BİR HESABA İKİ KİŞİ AYNI ANDA GİRİŞ YAPAMAZ"},
    Entry{"wrongPassword", "ŞİFRE YANLIŞ"},
    Entry{"usernameInUse", "KULLANICI ADI KULLANILIYOR"},
    Entry{"emailInUse", "E-POSTA ADRESİ KULLANILIYOR"},
    Entry{"emptyLeague", "BU LİGDE HİÇ KİMSE YOK"},
    Entry{"userNotFound", "KULLANICI BULUNAMADI"},
    Entry{"usernameCannotNull", "KULLANICI ADI BOŞ BIRAKILAMAZ"},
    Entry{"usernameMin3Character", "KULLANICI ADI EN AZ 3 KARAKTER OLMALI"},
    Entry{"alreadySentRequest", "DAHA ÖNCE İSTEK GÖNDERDİNİZ"},
    Entry{"alreadyFriends", "ZATEN ARKADAŞSINIZ"},
    Entry{"alreadyAccepted", "İSTEĞİNİZ ÖNCEDEN KABUL EDİLDİĞİ İÇİN TEKRAR KABUL EDEMEZSİNİZ"},
    Entry{"alreadyDeclined", "İSTEĞİNİZ ÖNCEDEN KABUL REDDEDİLDİĞİ İÇİN TEKRAR REDDEDEMEZSİNİZ"},
    Entry{"youAreNotInTeam", "HENÜZ BİR TAKIMDA DEĞİLSİNİZ"},
    Entry{"teamNameInUse", "TAKIM ADI KULLANILIYOR"},
    Entry{"notEnoughCoin", "YETERSİZ ALTIN"},
    Entry{"youAreInTeam", "ZATEN BİR TAKIMDASINIZ"},
    Entry{"teamNotFound", "TAKIM BULUNAMADI"},
    Entry{"teamFull", "TAKIM DOLU"},
    Entry{"userInAnotherTeam", "KULLANICI FARKLI BİR TAKIMDA"},
    Entry{"alreadySelected", "ZATEN SEÇİLİ"},
    Entry{"youNeedBoughtDisc", "DİSKİ SATIN ALMALISINIZ"},
    Entry{"youAlreadyBoughtDisc", "DİSKİ DAHA ÖNCE SATIN ALDINIZ"},
    Entry{"pleaseLogin", "LÜTFEN GİRİŞ YAPINIZ"},
    Entry{"successSignin", "GİRİŞ YAPILDI"},
    Entry{"successSignup", "KAYIT OLUŞTURULDU. LÜTFEN GİRİŞ YAPIN"},
    Entry{"teamCreated", "TAKIMIN KURULDU"},
    Entry{"teamNameEmpty", "LÜTFEN BİR TAKIM ADI YAZ"},
    Entry{"teamNameMin3Character", "TAKIM ADI EN AZ 3 KARAKTER OLMALI"},
    Entry{"pleaseSelectTeamIcon", "LÜTFEN BİR TAKIM ARMASI SEÇ"},
};
}  // namespace

// "teamFull" gives "TAKIM DOLU", while "TeamFull" matches nothing and comes back as "TeamFull"; a
// code without a row therefore reaches the player as it is. Empty input gives an empty string. The
// result owns its characters, so it may outlive `msg`.
std::string NotificationText(std::string_view msg) {
    for (const auto& [code, text] : kNotificationTexts)
        if (code == msg) return std::string(text);
    return std::string(msg);
}
