/*
 * Checks the lookup that turns a notification code into the text a player sees, by running a table
 * of inputs and expected results through one loop. Known codes must give their Turkish text, and
 * everything else must come back unchanged, so callers can also pass finished text.
 */
#include <gtest/gtest.h>

#include "menu/NotificationText.h"

// One row of the table: the message handed to the lookup and the text expected back.
struct CodeCase {
    const char* msg;
    const char* shown;
};

TEST(NotificationText, KnownCodesShowTheirTurkishTextAndAnythingElseIsShownAsGiven) {
    // Two codes may share a text, as offline and userOffline do. The last rows guard the exact
    // match: a different capital letter or a trailing space makes a code unknown, so it is
    // returned as it stands, and an empty message stays empty.
    const CodeCase cases[] = {
        {"friendInvitationSent", "ARKADAŞLIK İSTEĞİ GÖNDERİLDİ"},
        {"offline", "KULLANICI ÇEVRİMDIŞI"},
        {"userOffline", "KULLANICI ÇEVRİMDIŞI"},
        {"inGame", "KULLANICI OYUNDA"},
        {"userInGameOrOffline", "KULLANICI OYUNDA VEYA ÇEVRİMDIŞI"},
        {"usernameNotFound", "KULLANICI ADI BULUNAMADI"},
        {"userOnline", "KULLANICI ZATEN GİRİŞ YAPMIŞ. BİR HESABA İKİ KİŞİ AYNI ANDA GİRİŞ YAPAMAZ"},
        {"wrongPassword", "ŞİFRE YANLIŞ"},
        {"usernameInUse", "KULLANICI ADI KULLANILIYOR"},
        {"emailInUse", "E-POSTA ADRESİ KULLANILIYOR"},
        {"emptyLeague", "BU LİGDE HİÇ KİMSE YOK"},
        {"userNotFound", "KULLANICI BULUNAMADI"},
        {"usernameCannotNull", "KULLANICI ADI BOŞ BIRAKILAMAZ"},
        {"usernameMin3Character", "KULLANICI ADI EN AZ 3 KARAKTER OLMALI"},
        {"alreadySentRequest", "DAHA ÖNCE İSTEK GÖNDERDİNİZ"},
        {"alreadyFriends", "ZATEN ARKADAŞSINIZ"},
        {"alreadyAccepted", "İSTEĞİNİZ ÖNCEDEN KABUL EDİLDİĞİ İÇİN TEKRAR KABUL EDEMEZSİNİZ"},
        {"alreadyDeclined", "İSTEĞİNİZ ÖNCEDEN KABUL REDDEDİLDİĞİ İÇİN TEKRAR REDDEDEMEZSİNİZ"},
        {"youAreNotInTeam", "HENÜZ BİR TAKIMDA DEĞİLSİNİZ"},
        {"teamNameInUse", "TAKIM ADI KULLANILIYOR"},
        {"notEnoughCoin", "YETERSİZ ALTIN"},
        {"youAreInTeam", "ZATEN BİR TAKIMDASINIZ"},
        {"teamNotFound", "TAKIM BULUNAMADI"},
        {"teamFull", "TAKIM DOLU"},
        {"userInAnotherTeam", "KULLANICI FARKLI BİR TAKIMDA"},
        {"alreadySelected", "ZATEN SEÇİLİ"},
        {"youNeedBoughtDisc", "DİSKİ SATIN ALMALISINIZ"},
        {"youAlreadyBoughtDisc", "DİSKİ DAHA ÖNCE SATIN ALDINIZ"},
        {"pleaseLogin", "LÜTFEN GİRİŞ YAPINIZ"},
        {"successSignin", "GİRİŞ YAPILDI"},
        {"successSignup", "KAYIT OLUŞTURULDU. LÜTFEN GİRİŞ YAPIN"},
        // The team screens' own codes.
        {"teamCreated", "TAKIMIN KURULDU"},
        {"teamNameEmpty", "LÜTFEN BİR TAKIM ADI YAZ"},
        {"teamNameMin3Character", "TAKIM ADI EN AZ 3 KARAKTER OLMALI"},
        {"pleaseSelectTeamIcon", "LÜTFEN BİR TAKIM ARMASI SEÇ"},
        // Not in the table: shown unchanged, including codes that have no text of their own.
        {"Bu ligde kimse yok", "Bu ligde kimse yok"},
        {"YETERSİZ BİLET", "YETERSİZ BİLET"},
        {"fillEmptyFields", "fillEmptyFields"},
        {"passwordMin3Character", "passwordMin3Character"},
        {"", ""},
        // Codes are compared exactly.
        {"Offline", "Offline"},
        {"wrongpassword", "wrongpassword"},
        {"offline ", "offline "},
    };
    // A mismatch does not stop the loop, so one run reports every wrong row. The quotes around the
    // code make an empty message or a trailing space visible in the failure text.
    for (const auto& c : cases) EXPECT_EQ(NotificationText(c.msg), c.shown) << "code \"" << c.msg << "\"";
}
