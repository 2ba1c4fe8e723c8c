/*
 * Composes the four disclaimer texts for a language about to be installed. Each text is the
 * language's own wording followed by the fixed English wording. DisclaimerTextsFor scans the keyed
 * table in order and takes the first row whose key occurs in the language name. It hands that row
 * to Compose, and a name containing no key falls back to the German row. All rows and English
 * strings are compile-time constants, so nothing is shared or changed between calls.
 */
#include "setuptool/main/DisclaimerTexts.h"

#include <array>

namespace {

// One row of wording in a single language: the key searched for in the language name, and the four
// texts that come before the English ones. All strings are UTF-8 literals with static lifetime, so
// the row holds only pointers and copying it is cheap.
struct OwnWording {
    const char* key; // UTF-8; null for the fallback
    const char* disclaimer;
    const char* confirm;
    const char* affected;
    const char* understand;
};

// In the order the keys are tested.
constexpr std::array<OwnWording, 14> Keyed{{
    {"简体中文", "此语言并非出厂预装，印刷版说明书不包含此语言。",
     "我确认要下载并安装此非出厂预装的语言。", "选择新语言将以下列方式影响 Zenthra 的功能：",
     "我明确了解新语言将如何影响我的潜水电脑已有的功能。"},
    {"한국어", "이 언어는 공장에서 설치되지 않았으며 인쇄된 설명서에 포함되어 있지 않습니다.",
     "공장에서 설치되지 않은 언어를 다운로드하여 설치함을 확인합니다.",
     "새 언어를 선택하면 Zenthra의 기능이 다음과 같이 영향을 받습니다:",
     "새 언어가 다이브 컴퓨터의 기존 기능에 미치는 영향을 명확히 이해합니다."},
    {"Русский",
     "Этот язык не был установлен на заводе, и печатное руководство на нём не прилагалось.",
     "Я подтверждаю, что хочу загрузить и установить язык, не установленный на заводе.",
     "При выборе нового языка работа Zenthra изменится следующим образом:",
     "Я понимаю, как новый язык повлияет на функции моего подводного компьютера."},
    {"Polski",
     "Ten język nie był zainstalowany fabrycznie, a drukowana instrukcja go nie obejmuje.",
     "Potwierdzam, że chcę pobrać i zainstalować język, który nie był zainstalowany fabrycznie.",
     "Wybór nowego języka wpływa na działanie Zenthra w następujący sposób:",
     "Rozumiem, jak nowy język wpłynie na funkcje mojego komputera nurkowego."},
    {"Dansk",
     "Dette sprog var ikke installeret fra fabrikken, og den trykte manual findes ikke på dette "
     "sprog.",
     "Jeg bekræfter, at jeg vil hente og installere et sprog, der ikke var installeret fra "
     "fabrikken.",
     "Når et nyt sprog vælges, påvirkes Zenthra på følgende måder:",
     "Jeg forstår, hvordan det nye sprog påvirker funktionerne i min dykkercomputer."},
    {"Ελληνικά",
     "Αυτή η γλώσσα δεν ήταν εγκατεστημένη από το εργοστάσιο και το έντυπο εγχειρίδιο δεν την "
     "περιλαμβάνει.",
     "Επιβεβαιώνω ότι θέλω να κατεβάσω και να εγκαταστήσω μια γλώσσα που δεν ήταν εγκατεστημένη "
     "από το εργοστάσιο.",
     "Με την επιλογή νέας γλώσσας, η λειτουργία του Zenthra επηρεάζεται ως εξής:",
     "Κατανοώ πώς η νέα γλώσσα θα επηρεάσει τις λειτουργίες του καταδυτικού μου υπολογιστή."},
    {"Português", "Este idioma não foi instalado de fábrica e o manual impresso não o inclui.",
     "Confirmo que pretendo descarregar e instalar um idioma que não foi instalado de fábrica.",
     "Ao selecionar um novo idioma, o funcionamento do Zenthra é afetado das seguintes formas:",
     "Compreendo como o novo idioma afetará as funções do meu computador de mergulho."},
    {"Româna", "Această limbă nu a fost instalată din fabrică, iar manualul tipărit nu o include.",
     "Confirm că doresc să descarc și să instalez o limbă care nu a fost instalată din fabrică.",
     "La selectarea unei limbi noi, funcționarea Zenthra este afectată astfel:",
     "Înțeleg cum va afecta noua limbă funcțiile computerului meu de scufundare."},
    {"Suomi",
     "Tätä kieltä ei ole asennettu tehtaalla, eikä painettu käyttöopas ole tällä kielellä.",
     "Vahvistan, että haluan ladata ja asentaa kielen, jota ei ole asennettu tehtaalla.",
     "Uuden kielen valinta vaikuttaa Zenthran toimintaan seuraavasti:",
     "Ymmärrän, miten uusi kieli vaikuttaa sukellustietokoneeni toimintoihin."},
    {"Čeština", "Tento jazyk nebyl nainstalován z výroby a tištěný návod jej neobsahuje.",
     "Potvrzuji, že chci stáhnout a nainstalovat jazyk, který nebyl nainstalován z výroby.",
     "Výběr nového jazyka ovlivní funkci Zenthra následujícím způsobem:",
     "Rozumím, jak nový jazyk ovlivní funkce mého potápěčského počítače."},
    {"Svenska",
     "Detta språk installerades inte på fabriken och den tryckta manualen finns inte på detta "
     "språk.",
     "Jag bekräftar att jag vill ladda ner och installera ett språk som inte installerades på "
     "fabriken.",
     "När ett nytt språk väljs påverkas Zenthra på följande sätt:",
     "Jag förstår hur det nya språket påverkar funktionerna i min dykdator."},
    {"Türkçe", "Bu dil fabrikada yüklenmemiştir ve basılı kılavuz bu dili içermez.",
     "Fabrikada yüklenmemiş bir dili indirip yüklemek istediğimi onaylıyorum.",
     "Yeni bir dil seçildiğinde Zenthra'nın işleyişi şu şekilde etkilenir:",
     "Yeni dilin dalış bilgisayarımın işlevlerini nasıl etkileyeceğini anlıyorum."},
    {"Magyar", "Ez a nyelv nem gyárilag telepített, és a nyomtatott kézikönyv nem tartalmazza.",
     "Megerősítem, hogy le akarok tölteni és telepíteni egy nem gyárilag telepített nyelvet.",
     "Új nyelv kiválasztása a következőképpen befolyásolja a Zenthra működését:",
     "Megértettem, hogyan befolyásolja az új nyelv a búvárkomputerem funkcióit."},
    {"Hrvatski", "Ovaj jezik nije tvornički instaliran i tiskani priručnik ga ne sadrži.",
     "Potvrđujem da želim preuzeti i instalirati jezik koji nije tvornički instaliran.",
     "Odabirom novog jezika rad Zenthra mijenja se na sljedeće načine:",
     "Razumijem kako će novi jezik utjecati na funkcije mog ronilačkog računala."},
}};

// The row used when no key matches. Its null key makes Compose leave Key empty, which is how a
// caller tells the fallback from a real match. It is not in Keyed and is never tested against the
// name, so it can only be reached by falling through the scan.
constexpr OwnWording German{
    nullptr,
    "Diese Sprache wurde nicht ab Werk installiert, und das gedruckte Handbuch liegt in dieser "
    "Sprache nicht bei.",
    "Ich bestätige, dass ich eine nicht ab Werk installierte Sprache herunterladen und "
    "installieren möchte.",
    "Bei Auswahl einer neuen Sprache ändert sich die Funktion von Zenthra wie folgt:",
    "Ich verstehe, wie die neue Sprache die vorhandenen Funktionen meines Tauchcomputers "
    "beeinflusst."};

// The English texts are appended after every row's own wording, the German fallback included. So
// each composed text always holds two languages, the selected one first.
const char* const EnglishDisclaimer =
    "Corvane is committed to continuing support of its Zenthra dive computer family. The language "
    "you are about to download and to install on your dive computer is not available as "
    "preinstalled from the factory and consequently the printed product manual in this language "
    "was not part of the original package. For information regarding a manual in the language "
    "you are about to download please contact the official distributor for Corvane products in "
    "the pertinent country. Corvane does not assume any responsibility for any errors or "
    "omissions for such translation.";
const char* const EnglishConfirm =
    "I confirm that I want to download and install a language that was not factory installed "
    "and that I must contact the pertinent distributor for a user's manual.";
// This string carries its own CRLF breaks and indented dash items. The composed Affected text
// therefore shows the English part as a short list under the own-language sentence.
const char* const EnglishAffected =
    "When selecting a new language, the functioning of Zenthra is affected in the following "
    "ways: \r\n  - all warnings and alarms triggered during the dive will be described in the new "
    "language. \r\n  - all surface menus and settings will be described in the new language.";
const char* const EnglishUnderstand = "I specifically understand how this new language will "
                                      "affect functions already existing on my dive computer.";

// Builds one set of texts from a row. The disclaimer memo separates the two languages with an
// empty line (two CRLFs). The other three use a single CRLF, which keeps the check boxes and the
// label compact.
TDisclaimerTexts Compose(const OwnWording& own) {
    TDisclaimerTexts t;
    // The null key of the fallback row is turned into an empty QString here, so fromUtf8 is never
    // handed a null pointer.
    t.Key = own.key ? QString::fromUtf8(own.key) : QString();
    t.Disclaimer = QString::fromUtf8(own.disclaimer) + "\r\n\r\n" + EnglishDisclaimer;
    t.Confirm = QString::fromUtf8(own.confirm) + "\r\n" + EnglishConfirm;
    t.Affected = QString::fromUtf8(own.affected) + "\r\n" + EnglishAffected;
    t.Understand = QString::fromUtf8(own.understand) + "\r\n" + EnglishUnderstand;
    return t;
}

} // namespace

// Scans the rows in table order and composes the first whose key occurs anywhere in the name;
// QString::contains is case-sensitive by default. For example, a name "Polski 2.1" contains
// "Polski" and yields Key "Polski" with the Polish texts followed by the English ones. A name
// containing two keys gets the earlier row, so reordering Keyed changes results.
TDisclaimerTexts DisclaimerTextsFor(const QString& languageName) {
    for (const OwnWording& own : Keyed)
        if (languageName.contains(QString::fromUtf8(own.key)))
            return Compose(own);
    // Reached for every name that holds no key, including an empty name.
    return Compose(German);
}
