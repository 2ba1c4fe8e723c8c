/*
 * Holds the fixed country table of names and two-letter codes, and answers lookups over it.
 * CountryNames builds the display list once from the table. The name/code lookups and
 * CountryItemFor each walk the same rows in table order, comparing exactly. The static_assert ties
 * the row count to CountryCount, so the header's constant and the table cannot drift apart.
 */
#include "logbook/details/Countries.h"

namespace {

// One table row, a display name and its two-letter code.
struct TCountryRow {
    // A UTF-16 literal, so names with non-ASCII letters (the row after Afghanistan) keep them
    // without any codec.
    const char16_t* Name;
    // Two ASCII letters; read back with fromLatin1 or compared through QLatin1String.
    const char* Code;
};

// ISO 3166-1 alpha-2 as in force from February 2004 to March 2006, in the standard's order.
constexpr TCountryRow kCountries[] = {
    {u"Afghanistan", "AF"},
    {u"Åland Islands", "AX"},
    {u"Albania", "AL"},
    {u"Algeria", "DZ"},
    {u"American Samoa", "AS"},
    {u"Andorra", "AD"},
    {u"Angola", "AO"},
    {u"Anguilla", "AI"},
    {u"Antarctica", "AQ"},
    {u"Antigua and Barbuda", "AG"},
    {u"Argentina", "AR"},
    {u"Armenia", "AM"},
    {u"Aruba", "AW"},
    {u"Australia", "AU"},
    {u"Austria", "AT"},
    {u"Azerbaijan", "AZ"},
    {u"Bahamas", "BS"},
    {u"Bahrain", "BH"},
    {u"Bangladesh", "BD"},
    {u"Barbados", "BB"},
    {u"Belarus", "BY"},
    {u"Belgium", "BE"},
    {u"Belize", "BZ"},
    {u"Benin", "BJ"},
    {u"Bermuda", "BM"},
    {u"Bhutan", "BT"},
    {u"Bolivia", "BO"},
    {u"Bosnia and Herzegovina", "BA"},
    {u"Botswana", "BW"},
    {u"Bouvet Island", "BV"},
    {u"Brazil", "BR"},
    {u"British Indian Ocean Territory", "IO"},
    {u"Brunei Darussalam", "BN"},
    {u"Bulgaria", "BG"},
    {u"Burkina Faso", "BF"},
    {u"Burundi", "BI"},
    {u"Cambodia", "KH"},
    {u"Cameroon", "CM"},
    {u"Canada", "CA"},
    {u"Cape Verde", "CV"},
    {u"Cayman Islands", "KY"},
    {u"Central African Republic", "CF"},
    {u"Chad", "TD"},
    {u"Chile", "CL"},
    {u"China", "CN"},
    {u"Christmas Island", "CX"},
    {u"Cocos (Keeling) Islands", "CC"},
    {u"Colombia", "CO"},
    {u"Comoros", "KM"},
    {u"Congo", "CG"},
    {u"Congo, The Democratic Republic of the", "CD"},
    {u"Cook Islands", "CK"},
    {u"Costa Rica", "CR"},
    {u"Cote d'Ivoire", "CI"},
    {u"Croatia", "HR"},
    {u"Cuba", "CU"},
    {u"Cyprus", "CY"},
    {u"Czech Republic", "CZ"},
    {u"Denmark", "DK"},
    {u"Djibouti", "DJ"},
    {u"Dominica", "DM"},
    {u"Dominican Republic", "DO"},
    {u"Ecuador", "EC"},
    {u"Egypt", "EG"},
    {u"El Salvador", "SV"},
    {u"Equatorial Guinea", "GQ"},
    {u"Eritrea", "ER"},
    {u"Estonia", "EE"},
    {u"Ethiopia", "ET"},
    {u"Falkland Islands (Malvinas)", "FK"},
    {u"Faroe Islands", "FO"},
    {u"Fiji", "FJ"},
    {u"Finland", "FI"},
    {u"France", "FR"},
    {u"French Guiana", "GF"},
    {u"French Polynesia", "PF"},
    {u"French Southern Territories", "TF"},
    {u"Gabon", "GA"},
    {u"Gambia", "GM"},
    {u"Georgia", "GE"},
    {u"Germany", "DE"},
    {u"Ghana", "GH"},
    {u"Gibraltar", "GI"},
    {u"Greece", "GR"},
    {u"Greenland", "GL"},
    {u"Grenada", "GD"},
    {u"Guadeloupe", "GP"},
    {u"Guam", "GU"},
    {u"Guatemala", "GT"},
    {u"Guinea", "GN"},
    {u"Guinea-Bissau", "GW"},
    {u"Guyana", "GY"},
    {u"Haiti", "HT"},
    {u"Heard Island and McDonald Islands", "HM"},
    {u"Holy See (Vatican City State)", "VA"},
    {u"Honduras", "HN"},
    {u"Hong Kong", "HK"},
    {u"Hungary", "HU"},
    {u"Iceland", "IS"},
    {u"India", "IN"},
    {u"Indonesia", "ID"},
    {u"Iran, Islamic Republic of", "IR"},
    {u"Iraq", "IQ"},
    {u"Ireland", "IE"},
    {u"Israel", "IL"},
    {u"Italy", "IT"},
    {u"Jamaica", "JM"},
    {u"Japan", "JP"},
    {u"Jordan", "JO"},
    {u"Kazakhstan", "KZ"},
    {u"Kenya", "KE"},
    {u"Kiribati", "KI"},
    {u"Korea, Democratic People's Republic of", "KP"},
    {u"Korea, Republic of", "KR"},
    {u"Kuwait", "KW"},
    {u"Kyrgyzstan", "KG"},
    {u"Lao People's Democratic Republic", "LA"},
    {u"Latvia", "LV"},
    {u"Lebanon", "LB"},
    {u"Lesotho", "LS"},
    {u"Liberia", "LR"},
    {u"Libyan Arab Jamahiriya", "LY"},
    {u"Liechtenstein", "LI"},
    {u"Lithuania", "LT"},
    {u"Luxembourg", "LU"},
    {u"Macao", "MO"},
    {u"Macedonia, The Former Yugoslav Republic of", "MK"},
    {u"Madagascar", "MG"},
    {u"Malawi", "MW"},
    {u"Malaysia", "MY"},
    {u"Maldives", "MV"},
    {u"Mali", "ML"},
    {u"Malta", "MT"},
    {u"Marshall Islands", "MH"},
    {u"Martinique", "MQ"},
    {u"Mauritania", "MR"},
    {u"Mauritius", "MU"},
    {u"Mayotte", "YT"},
    {u"Mexico", "MX"},
    {u"Micronesia, Federated States of", "FM"},
    {u"Moldova, Republic of", "MD"},
    {u"Monaco", "MC"},
    {u"Mongolia", "MN"},
    {u"Montserrat", "MS"},
    {u"Morocco", "MA"},
    {u"Mozambique", "MZ"},
    {u"Myanmar", "MM"},
    {u"Namibia", "NA"},
    {u"Nauru", "NR"},
    {u"Nepal", "NP"},
    {u"Netherlands", "NL"},
    {u"Netherlands Antilles", "AN"},
    {u"New Caledonia", "NC"},
    {u"New Zealand", "NZ"},
    {u"Nicaragua", "NI"},
    {u"Niger", "NE"},
    {u"Nigeria", "NG"},
    {u"Niue", "NU"},
    {u"Norfolk Island", "NF"},
    {u"Northern Mariana Islands", "MP"},
    {u"Norway", "NO"},
    {u"Oman", "OM"},
    {u"Pakistan", "PK"},
    {u"Palau", "PW"},
    {u"Palestinian Territory, Occupied", "PS"},
    {u"Panama", "PA"},
    {u"Papua New Guinea", "PG"},
    {u"Paraguay", "PY"},
    {u"Peru", "PE"},
    {u"Philippines", "PH"},
    {u"Pitcairn", "PN"},
    {u"Poland", "PL"},
    {u"Portugal", "PT"},
    {u"Puerto Rico", "PR"},
    {u"Qatar", "QA"},
    {u"Reunion", "RE"},
    {u"Romania", "RO"},
    {u"Russian Federation", "RU"},
    {u"Rwanda", "RW"},
    {u"Saint Helena", "SH"},
    {u"Saint Kitts and Nevis", "KN"},
    {u"Saint Lucia", "LC"},
    {u"Saint Pierre and Miquelon", "PM"},
    {u"Saint Vincent and the Grenadines", "VC"},
    {u"Samoa", "WS"},
    {u"San Marino", "SM"},
    {u"Sao Tome and Principe", "ST"},
    {u"Saudi Arabia", "SA"},
    {u"Senegal", "SN"},
    {u"Serbia and Montenegro", "CS"},
    {u"Seychelles", "SC"},
    {u"Sierra Leone", "SL"},
    {u"Singapore", "SG"},
    {u"Slovakia", "SK"},
    {u"Slovenia", "SI"},
    {u"Solomon Islands", "SB"},
    {u"Somalia", "SO"},
    {u"South Africa", "ZA"},
    {u"South Georgia and the South Sandwich Islands", "GS"},
    {u"Spain", "ES"},
    {u"Sri Lanka", "LK"},
    {u"Sudan", "SD"},
    {u"Suriname", "SR"},
    {u"Svalbard and Jan Mayen", "SJ"},
    {u"Swaziland", "SZ"},
    {u"Sweden", "SE"},
    {u"Switzerland", "CH"},
    {u"Syrian Arab Republic", "SY"},
    {u"Taiwan, Province of China", "TW"},
    {u"Tajikistan", "TJ"},
    {u"Tanzania, United Republic of", "TZ"},
    {u"Thailand", "TH"},
    {u"Timor-Leste", "TL"},
    {u"Togo", "TG"},
    {u"Tokelau", "TK"},
    {u"Tonga", "TO"},
    {u"Trinidad and Tobago", "TT"},
    {u"Tunisia", "TN"},
    {u"Turkey", "TR"},
    {u"Turkmenistan", "TM"},
    {u"Turks and Caicos Islands", "TC"},
    {u"Tuvalu", "TV"},
    {u"Uganda", "UG"},
    {u"Ukraine", "UA"},
    {u"United Arab Emirates", "AE"},
    {u"United Kingdom", "GB"},
    {u"United States", "US"},
    {u"United States Minor Outlying Islands", "UM"},
    {u"Uruguay", "UY"},
    {u"Uzbekistan", "UZ"},
    {u"Vanuatu", "VU"},
    {u"Venezuela", "VE"},
    {u"Viet Nam", "VN"},
    {u"Virgin Islands, British", "VG"},
    {u"Virgin Islands, U.S.", "VI"},
    {u"Wallis and Futuna", "WF"},
    {u"Western Sahara", "EH"},
    {u"Yemen", "YE"},
    {u"Zambia", "ZM"},
    {u"Zimbabwe", "ZW"},
};
// Adding or removing a row stops the build until CountryCount is changed to match.
static_assert(std::size(kCountries) == CountryCount);

// Both tables hold the same rows in this build: the display names are the English ones.
QString NameOf(const TCountryRow& row) {
    // Converts on each call: the lookups below pay one conversion per row they visit, 240 at most.
    return QString::fromUtf16(row.Name);
}

} // namespace

// The list is built on the first call and kept for the life of the program; C++ runs a
// function-local static's initialiser once even when several threads call together. Callers get a
// reference to it, never a copy.
const QStringList& CountryNames() {
    // The lambda runs once, appending the names in table order, so item i of every list made from
    // this is row i of kCountries.
    static const QStringList names = [] {
        QStringList out;
        for (const TCountryRow& row : kCountries)
            out << NameOf(row);
        return out;
    }();
    return names;
}

// A linear scan returning the first row whose name equals `name` exactly. "germany" or "Germany "
// find nothing and give an empty string, as an unknown name does.
QString CountryNameToCode(const QString& name) {
    // An empty name returns at once rather than scanning.
    if (name.isEmpty())
        return {};
    for (const TCountryRow& row : kCountries)
        if (NameOf(row) == name)
            return QString::fromLatin1(row.Code);
    return {};
}

// A linear scan over the codes. The QString-to-QLatin1String comparison is case-sensitive, so "de"
// finds nothing while "DE" gives "Germany".
QString CountryCodeToName(const QString& code) {
    if (code.isEmpty())
        return {};
    for (const TCountryRow& row : kCountries)
        if (code == QLatin1String(row.Code))
            return NameOf(row);
    return {};
}

// Display and English names are the same rows here, so this returns exactly what CountryCodeToName
// does.
QString CountryCodeToEnglishName(const QString& code) {
    return CountryCodeToName(code);
}

// Example with fieldSize 10: stored "Korea, Rep" (10 characters) is no item, so the loop runs.
// "Korea, Republic of".left(10) equals it, and that item's index is returned. A stored text
// shorter than fieldSize never matches by prefix.
int CountryItemFor(const QStringList& items, const QString& stored, int fieldSize) {
    // Empty selects nothing; the caller then adds no item either.
    if (stored.isEmpty())
        return -1;
    // An exact match wins even when a prefix match also exists.
    const int exact = int(items.indexOf(stored));
    if (exact >= 0)
        return exact;
    // The loop does not stop at the first match: when several items share the prefix, the highest
    // index is returned.
    int match = -1;
    for (int i = 0; i < items.size(); ++i)
        if (stored.size() == fieldSize && items[i].left(fieldSize) == stored)
            match = i;
    return match;
}
