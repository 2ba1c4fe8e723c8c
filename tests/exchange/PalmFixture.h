/*
 * Builds a UDDF test document as text, starting from a binary dive-computer record. RawRecord
 * produces the record, and RawText turns it into the line-split hex that a rawdata element holds.
 * Items and Dives give the two halves of the body, and Document wraps any body in the XML
 * declaration and root element. Logbook joins these in that order, while other tests call the
 * pieces alone so they can edit or recombine a body before wrapping it. The dives refer to items
 * by id, and some of those refs name ids that no item defines.
 */
#pragma once
// A small Roamwise Palm logbook: a gas mix, a suit, a tank and a lamp, the owner and a buddy, a
// site with two wrecks, and two dives, the second carrying the raw record of a synthetic dive
// of model 20 (serial text 1234567). Unknown elements are spread over it.

#include "demodives/SyntheticDives.h"

#include <QString>

namespace palmfixture {

// The import tests take the first 100 bytes of this model-20 record as its log block and the rest
// as its profile. They expect the dive carrying it to report model 20 and a serial derived from
// the dive's serial element.
inline QByteArray RawRecord() {
    demodives::TSyntheticDive d;
    d.ModelType = 20;
    d.Counter = 172800 * 100;
    d.BottomMinutes = 2;
    return demodives::SyntheticRecord(d);
}

// The record's bytes as the handheld writes them: hexadecimal in lines, mixed case.
inline QString RawText(const QByteArray& record) {
    // Each line holds 64 hex digits, that is 32 bytes. Lines starting at offsets 0, 128, 256 …
    // keep the lower case toHex gives, and those at 64, 192 … are upper-cased, so a reader must
    // accept both cases and skip the newlines.
    QString text;
    const QByteArray hex = record.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 64)
        text += QString::fromLatin1(i % 128 ? hex.mid(i, 64).toUpper() : hex.mid(i, 64)) +
                QLatin1Char('\n');
    return text;
}

// Lookup items for the dives. There is one gas mix with an oxygen fraction and a ppO2 at its mod,
// three equipment entries of different kinds (suit index 7, a steel tank with pressure in pascals,
// a light), the owner as diver "self" and one buddy "b1", and one site. The site has a southern
// latitude and two wrecks, the second without any dimension or date. Every id here is one the
// dives refer to.
inline QString Items() {
    return QStringLiteral(R"(
  <generator><name>Roamwise</name></generator>
  <gas_def>
    <gas_mix id="ean32"><name>EAN32</name><o2>0.32</o2><mod ppo2="1.4">33</mod></gas_mix>
  </gas_def>
  <equipment id="suit1"><general><name>Drysuit</name><vendor>Seal</vendor></general>
    <suit index="7"><thickness>4.5</thickness><material>Trilaminate</material>
      <weight_used>8</weight_used></suit></equipment>
  <equipment id="tank1"><general><name>Twelve</name></general>
    <tank type="steel"><volume>12</volume><default_pressure>23200000</default_pressure>
      <nitrox/></tank></equipment>
  <equipment id="light1"><general><name>Torch</name><vendor>Brightly</vendor></general>
    <light><burn_time>60</burn_time></light></equipment>
  <diver id="self"><personal><first_name>Anna</first_name><family_name>Meer</family_name>
      <nick_name>Annie</nick_name><sex>female</sex>
      <birth><date><day>3</day><month>4</month><year>1980</year></date>
        <address><city>Kiel</city></address></birth></personal>
    <contact><phone type="Mobile">0170 1</phone><phone>0431 2</phone>
      <email>anna@example.org</email></contact>
    <passport><citizenship>germany</citizenship><number>C01</number></passport>
    <dive_insurance><organisation>DAN</organisation><number>D-42</number></dive_insurance>
    <hobby>reading</hobby></diver>
  <diver id="b1"><personal><first_name>Bert</first_name><nick_name>Bubbles</nick_name></personal>
    <address><city>Wien</city></address></diver>
  <dive_site id="site1"><name>Blue Hole</name>
    <geography><location>Dahab</location><province>South Sinai</province><country>Egypt</country>
      <gps><latitude compass="south">28.5</latitude><longitude compass="east">34.25</longitude>
        <altitude>0</altitude></gps></geography>
    <dive_site_data><max_depth>102</max_depth><saltwater/><bottom>Sand</bottom>
      <wreck><name>Old Barge</name><dimension><length>30.5</length>
          <displacement>250000</displacement></dimension>
        <sank><date><day>1</day><month>6</month><year>1970</year></date>
          <time><hour>18</hour></time></sank></wreck>
      <wreck><name>Tug</name><shiptype>Harbour tug</shiptype></wreck></dive_site_data>
    <note><text>Arch at 55 m</text></note></dive_site>)");
}

// Two dives, with their numbers reversed against their dates. d1 carries conditions, equipment
// with an own weight, a surface interval over a day, a buddy ref "nobody" and a suit also named as
// equipment_ref. d2 carries two application_data blocks: the first names model 99, while the tests
// expect model 20 and the record substituted at %1 from the second. Its tank_ref points at the
// suit, and its gas "air" matches no gas_mix.
inline QString Dives(const QString& raw) {
    return QStringLiteral(R"(
  <dive id="d1"><date><day>10</day><month>6</month><year>2005</year></date>
    <time><hour>9</hour><minute>30</minute></time>
    <condition><weather>Sunny</weather><air_temp>298.5</air_temp><water_temp>297</water_temp>
      <waves>0.15</waves><current index="2"/><visibility>12</visibility>
      <workload index="3"/></condition>
    <buddy_ref ref="b1"/><buddy_ref ref="nobody"/><dive_site_ref ref="site1"/>
    <equipment_used><weight_used>6</weight_used><suit_ref ref="suit1"/>
      <equipment_ref ref="light1"/><equipment_ref ref="suit1"/>
      <tank_used><tank_ref ref="tank1"/><pressure_start>20000000</pressure_start>
        <pressure_end>5000000</pressure_end><gas_ref ref="ean32"/></tank_used></equipment_used>
    <dive_number>8</dive_number><dive_duration>2700</dive_duration><max_depth>18.5</max_depth>
    <repetitive><surface_interval><hour>25</hour><minute>30</minute></surface_interval></repetitive>
    <note><text>First of the day</text><link ref="pic"/></note>
    <foo><bar/></foo></dive>
  <dive id="d2"><date><day>11</day><month>6</month><year>2005</year></date>
    <time><hour>10</hour></time>
    <application_data app_id="Other"><divecomputer><model index="99"/></divecomputer></application_data>
    <application_data app_id="Fathomlog"><divecomputer><model index="20"/>
      <serial>1234567</serial><timeoffset>0</timeoffset>
      <rawdata>%1</rawdata></divecomputer></application_data>
    <equipment_used><suit_ref ref="suit1"/><tank_used><tank_ref ref="suit1"/>
      <gas_ref ref="air"/></tank_used></equipment_used>
    <dive_number>7</dive_number><note><text>Second</text></note></dive>)")
        .arg(raw);
}

// Inserts the body verbatim between the declaration, a comment and the UDDF root. A caller gets a
// well-formed document only if the body itself is well formed, which the refusal tests exploit.
inline QString Document(const QString& body) {
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- Roamwise -->\n"
                          "<UDDF version=\"2.0\">") +
           body + QStringLiteral("\n</UDDF>\n");
}

// The whole fixture. Tests import it twice and expect the second import to add no dive.
inline QString Logbook() {
    return Document(Items() + Dives(RawText(RawRecord())));
}

} // namespace palmfixture
