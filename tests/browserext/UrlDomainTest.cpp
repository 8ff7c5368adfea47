// URLs through the real WinInet: the parser, the domain rules of the extension, the domain list
// and the flags byte of the domain record as the dialog's entry unpacks it. The Windows 98 copy of this program runs every case
// through the 8-bit entry points.
#include <gtest/gtest.h>
#include <windows.h>
#include <wininet.h>

#include <string>

#include "browserext/uUrlCollector.h"
#include "unicode/UtxClasses.h"
#include "classlib/SysUtils.h"
#include "unicode/UtxWindows.h"
#include "zonedialog/uVgtDomainEntry.h"

namespace {

// ---- the parser ----

TEST(UrlCracker, SplitsAnHttpsUrl) {
  auto c = TtrvUrlCracker::CreateFromUrl(L"https://www.example.com/dir/page.html?a=1&b=2");
  EXPECT_TRUE(c->Parsed());
  ASSERT_TRUE(c->Valid());
  EXPECT_EQ(c->Scheme(), L"https");
  EXPECT_EQ(c->SchemeNumber(), INTERNET_SCHEME_HTTPS);
  EXPECT_EQ(c->Host(), L"www.example.com");
  EXPECT_EQ(c->Port(), 443);
  EXPECT_EQ(c->UrlPath(), L"/dir/page.html");
  EXPECT_EQ(c->ExtraInfo(), L"?a=1&b=2");
  EXPECT_EQ(c->UserName(), L"");
}

TEST(UrlCracker, SplitsUserPasswordAndPort) {
  auto c = TtrvUrlCracker::CreateFromUrl(L"ftp://anna:secret@ftp.example.org:2121/pub/x.txt");
  ASSERT_TRUE(c->Valid());
  EXPECT_EQ(c->SchemeNumber(), INTERNET_SCHEME_FTP);
  EXPECT_EQ(c->UserName(), L"anna");
  EXPECT_EQ(c->Password(), L"secret");
  EXPECT_EQ(c->Host(), L"ftp.example.org");
  EXPECT_EQ(c->Port(), 2121);
  EXPECT_EQ(c->UrlPath(), L"/pub/x.txt");
}

TEST(UrlCracker, SplitsTheCanonicalForm) {
  auto c = TtrvUrlCracker::CreateFromUrl(L"HTTP://host.example/a/../b/./c.html");
  ASSERT_TRUE(c->Valid());
  EXPECT_EQ(c->Url(), L"HTTP://host.example/a/../b/./c.html");
  EXPECT_EQ(c->CanonicalUrl(), WideCanonicalizeUrl(c->Url(), ICU_DECODE));
  EXPECT_EQ(c->UrlPath(), L"/b/c.html");
}

TEST(UrlCracker, EmptyUrlIsInvalidWithDefaults) {
  auto c = TtrvUrlCracker::CreateFromUrl(L"");
  EXPECT_TRUE(c->Parsed());
  EXPECT_FALSE(c->Valid());
  EXPECT_EQ(c->Port(), 80);
  EXPECT_EQ(c->SchemeNumber(), 3);
  EXPECT_EQ(c->Scheme(), L"http");
}

TEST(UrlCracker, UnsplittableUrlKeepsTheDefaults) {
  auto c = TtrvUrlCracker::CreateFromUrl(L"https://good.example:444/x");
  ASSERT_TRUE(c->Valid());
  c->SetUrl(L"notaurl");
  EXPECT_TRUE(c->Parsed());
  EXPECT_FALSE(c->Valid());
  EXPECT_EQ(c->Port(), 80);
  EXPECT_EQ(c->SchemeNumber(), 3);
  EXPECT_EQ(c->Scheme(), L"http");
  EXPECT_EQ(c->Host(), L"");
  // Parsing again without a new URL changes nothing.
  c->Parse();
  EXPECT_FALSE(c->Valid());
  EXPECT_EQ(c->Url(), L"notaurl");
}

TEST(UrlCracker, CanonicalisationFailureRaisesAndLeavesItUnparsed) {
  const WideString longUrl = L"http://long.example/" + WideString(2100, L'a');
  EXPECT_THROW(TtrvUrlCracker::CreateFromUrl(longUrl), EOSError);
  auto c = TtrvUrlCracker::Create();
  EXPECT_THROW(c->SetUrl(longUrl), EOSError);
  EXPECT_FALSE(c->Parsed());
  EXPECT_FALSE(c->Valid());
  EXPECT_THROW(c->Parse(), EOSError) << "a later Parse tries again";
  // Just below the buffer: still fine.
  const WideString fits = L"http://long.example/" + WideString(2000, L'b');
  auto ok = TtrvUrlCracker::CreateFromUrl(fits);
  EXPECT_TRUE(ok->Valid());
  EXPECT_EQ(ok->CanonicalUrl(), fits);
}

TEST(UrlCracker, EightBitPathGivesTheSameParts) {
  const WideString url = L"http://user@www.m\u00FCller.example:8080/pfad/\u00E4rger.html?q=\u00DF#top";
  auto wide = TtrvUrlCracker::CreateFromUrl(url);
  std::unique_ptr<TtrvUrlCracker> narrow;
  {
    TUtxPlatformOverride eightBit(false, 1252);
    narrow = TtrvUrlCracker::CreateFromUrl(url);
  }
  ASSERT_TRUE(wide->Valid());
  ASSERT_TRUE(narrow->Valid());
  EXPECT_EQ(narrow->CanonicalUrl(), wide->CanonicalUrl());
  EXPECT_EQ(narrow->Scheme(), wide->Scheme());
  EXPECT_EQ(narrow->SchemeNumber(), wide->SchemeNumber());
  EXPECT_EQ(narrow->Host(), wide->Host());
  EXPECT_EQ(narrow->Port(), wide->Port());
  EXPECT_EQ(narrow->UserName(), wide->UserName());
  EXPECT_EQ(narrow->UrlPath(), wide->UrlPath());
  EXPECT_EQ(narrow->ExtraInfo(), wide->ExtraInfo());
  EXPECT_EQ(narrow->UserName(), L"user");
  EXPECT_EQ(narrow->Port(), 8080);
  EXPECT_EQ(narrow->UrlPath().rfind(L"/pfad/", 0), 0u);
  EXPECT_NE(narrow->ExtraInfo().find(L"#top"), WideString::npos);
}

// ---- the domain rules ----

struct TRuleCase {
  bool Highlevel;
  const wchar_t* Url;
  const wchar_t* Domain;
  const wchar_t* VGTDomain;
  bool Valid;
};

const TRuleCase RuleCases[] = {
    // blank page, relative references, file and unknown schemes
    {false, L"ABOUT:BLANK", L"about:blank", L"about:blank", true},
    {true, L"about:blank", L"about:blank", L"about:blank", true},
    {false, L"/just/a/path", L"/just/a/path", L"/just/a/path", false},
    {true, L"notaurl", L"notaurl", L"notaurl", false},
    {false, L"file:///c:/pages/index.html", L"file://c:/pages/index.html",
     L"file://c:/pages/index.html", true},
    {true, L"file:///c:/pages/index.html", L"file://c:/pages/index.html",
     L"file://c:/pages/index.html", true},
    {true, L"about:mozilla", L"about:mozilla", L"about:mozilla", true},
    // high level off: the whole host, no port, user or path
    {false, L"http://www.example.com:8080/x?y=1", L"www.example.com", L"http://www.example.com",
     true},
    {false, L"https://anna@www.example.com/x", L"https://www.example.com",
     L"https://www.example.com", true},
    {false, L"ftp://ftp.example.com/pub", L"ftp://ftp.example.com", L"ftp://ftp.example.com",
     true},
    // high level on: the registered domain
    {true, L"http://www.example.com/a", L"example.com", L"http://example.com", true},
    {true, L"http://mail.example.com/b", L"example.com", L"http://example.com", true},
    {true, L"http://a.b.c.example.com", L"example.com", L"http://example.com", true},
    {true, L"https://secure.example.com", L"https://example.com", L"https://example.com", true},
    {true, L"ftp://ftp.gnu.org/pub", L"ftp://gnu.org", L"ftp://gnu.org", true},
    {true, L"http://www.bbc.co.uk/news", L"bbc.co.uk", L"http://bbc.co.uk", true},
    {true, L"http://x.a.bc.de", L"a.bc.de", L"http://a.bc.de", true},
    {true, L"http://a.bc.de", L"a.bc.de", L"http://a.bc.de", true},
    {true, L"http://www.heise.de", L"heise.de", L"http://heise.de", true},
    {true, L"http://news.bbc.uk", L"bbc.uk", L"http://bbc.uk", true},
    {true, L"http://www.abc.com.au", L"com.au", L"http://com.au", true},
    {true, L"http://www.co.com", L"co.com", L"http://co.com", true},
    {true, L"http://co.uk", L"co.uk", L"http://co.uk", true},
    {true, L"http://example.com", L"example.com", L"http://example.com", true},
    {true, L"http://intranet/home", L"intranet", L"http://intranet", true},
    {true, L"http://192.168.10.20/x", L"192.168.10.20", L"http://192.168.10.20", true},
    {true, L"http://10.0.0.1:81/", L"10.0.0.1", L"http://10.0.0.1", true},
    {true, L"http://www.example.x1f/", L"www.example.x1f", L"http://www.example.x1f", true},
    {true, L"http://www.example.0x10/", L"www.example.0x10", L"http://www.example.0x10", true},
};

TEST(DomainRules, TableOfUrls) {
  for (const TRuleCase& c : RuleCases) {
    SCOPED_TRACE(testing::Message() << (c.Highlevel ? "high " : "full ") << NarrowText(c.Url));
    auto p = TUrlCrackerDomain::Create(c.Highlevel, c.Url);
    EXPECT_TRUE(p->Parsed());
    EXPECT_EQ(p->Valid(), c.Valid);
    EXPECT_EQ(p->Domain(), c.Domain);
    EXPECT_EQ(p->VGTDomain(), c.VGTDomain);
  }
}

TEST(DomainRules, BaseDefaultsNeverApply) {
  auto p = TUrlCrackerDomain::Create(false);
  EXPECT_EQ(p->Port(), 0);
  EXPECT_EQ(p->SchemeNumber(), 0);
  EXPECT_EQ(p->Scheme(), L"");
  p->SetUrl(L"ABOUT:BLANK");
  EXPECT_TRUE(p->Valid());
  EXPECT_EQ(p->SchemeNumber(), 0);
  EXPECT_EQ(p->Port(), 0);
  TvgtUrlDomain entry(std::move(p));
  EXPECT_EQ(entry.Scheme, 0);
  EXPECT_EQ(entry.Domain, L"about:blank");
}

TEST(DomainRules, ReusedParserKeepsWhatTheRulesDoNotSet) {
  auto p = TUrlCrackerDomain::Create(true, L"https://www.example.com/");
  EXPECT_EQ(p->SchemeNumber(), INTERNET_SCHEME_HTTPS);
  // The blank page runs no base parse: the earlier parts stay.
  p->SetUrl(L"about:blank");
  EXPECT_EQ(p->Domain(), L"about:blank");
  EXPECT_EQ(p->SchemeNumber(), INTERNET_SCHEME_HTTPS);
  EXPECT_EQ(p->Host(), L"www.example.com");
  // A new URL parses again.
  p->SetUrl(L"http://www.other.org/");
  EXPECT_EQ(p->Domain(), L"other.org");
  EXPECT_EQ(p->Port(), 80);
  // A URL without host under high level: Domain empty, the zone URL as it was.
  p->SetUrl(L"javascript:void(0)");
  EXPECT_TRUE(p->Valid());
  EXPECT_EQ(p->Domain(), L"");
  EXPECT_EQ(p->VGTDomain(), L"http://other.org");
  // A canonicalisation failure: Domain empty, zone URL unchanged, the exception to the caller.
  p->SetUrl(L"http://www.third.net/");
  EXPECT_THROW(p->SetUrl(L"http://long.example/" + WideString(2100, L'z')), EOSError);
  EXPECT_EQ(p->Domain(), L"");
  EXPECT_EQ(p->VGTDomain(), L"http://third.net");
  EXPECT_THROW(TUrlCrackerDomain::Create(true, L"http://x/" + WideString(2100, L'z')), EOSError);
}

TEST(DomainRules, CopyIsAFreshParserOfTheSameUrl) {
  auto p = TUrlCrackerDomain::Create(true, L"https://www.example.com/");
  p->SetUrl(L"about:blank");
  auto copy = CopyCracker(*p);
  EXPECT_TRUE(copy->Highlevel());
  EXPECT_EQ(copy->Url(), L"about:blank");
  EXPECT_EQ(copy->Domain(), L"about:blank");
  EXPECT_EQ(copy->SchemeNumber(), 0) << "a blank-page entry carries scheme 0";
  auto low = TUrlCrackerDomain::Create(false, L"http://www.example.com/");
  auto lowCopy = CopyCracker(*low);
  EXPECT_FALSE(lowCopy->Highlevel());
  EXPECT_EQ(lowCopy->Domain(), L"www.example.com");
}

// Everything a parser shows, for comparing a copy with a fresh parse.
std::wstring Shown(const TUrlCrackerDomain& p) {
  return p.Url() + L"|" + std::to_wstring(p.Valid()) + std::to_wstring(p.Parsed()) + L"|" +
         p.Domain() + L"|" + p.VGTDomain() + L"|" + p.Scheme() + L"|" +
         std::to_wstring(p.SchemeNumber()) + L"|" + p.Host() + L"|" + std::to_wstring(p.Port()) +
         L"|" + p.UserName() + L"|" + p.Password() + L"|" + p.UrlPath() + L"|" + p.ExtraInfo() +
         L"|" + p.CanonicalUrl();
}

TEST(DomainRules, CopyOfAReusedParserIsAFreshParseWhateverCameBefore) {
  // The walk reuses one parser; what an earlier address left in it must not reach a copy.
  const wchar_t* urls[] = {L"http://www.example.com/a?b#c", L"https://u:p@Sec.Example.co.uk:8443/",
                           L"about:blank", L"ABOUT:BLANK", L"javascript:void(0)",
                           L"file:///c:/x/y.html", L"relative/path.html", L"ftp://ftp.example.org/",
                           L"http://10.1.2.3/", L"notaurl"};
  for (bool highlevel : {false, true})
    for (const wchar_t* before : urls)
      for (const wchar_t* url : urls) {
        auto reused = TUrlCrackerDomain::Create(highlevel, before);
        reused->SetUrl(url);
        auto fresh = TUrlCrackerDomain::Create(highlevel, url);
        EXPECT_EQ(Shown(*CopyCracker(*reused)), Shown(*fresh))
            << "high level " << highlevel << ", after " << ::testing::PrintToString(before);
      }
}

TEST(DomainRules, RepeatedAddressGivesWhatItsFirstParseGave) {
  TBaseParseMemo& memo = TBaseParseMemo::Shared();
  const wchar_t* urls[] = {L"http://www.example.com/a?b#c", L"https://u:p@Sec.Example.co.uk:8443/",
                           L"javascript:void(0)", L"file:///c:/x/y.html", L"notaurl",
                           L"relative/path.html", L"ftp://ftp.example.org/", L"HTTP://10.1.2.3"};
  for (bool highlevel : {false, true})
    for (const wchar_t* before : {L"http://www.before.example/", L"https://other.example.org/"})
      for (const wchar_t* url : urls) {
        memo.Clear();
        std::wstring first, again;
        {
          auto p = TUrlCrackerDomain::Create(highlevel, before);
          p->SetUrl(url);  // parsed by WinInet
          first = Shown(*p);
        }
        EXPECT_GT(memo.Count(), 0u);
        {
          // Through the memo, into a parser that holds the same earlier parts: a form that did
          // not split leaves them, as the parse itself does.
          auto p = TUrlCrackerDomain::Create(highlevel, before);
          p->SetUrl(url);
          again = Shown(*p);
        }
        EXPECT_EQ(again, first) << ::testing::PrintToString(url);
      }
  // A canonicalisation failure is not remembered: it raises every time.
  memo.Clear();
  const WideString tooLong = L"http://x/" + WideString(2100, L'z');
  EXPECT_THROW(TUrlCrackerDomain::Create(false, tooLong), EOSError);
  EXPECT_EQ(memo.Count(), 0u);
  EXPECT_THROW(TUrlCrackerDomain::Create(false, tooLong), EOSError);
  // Bounded: past the limit it starts afresh.
  auto p = TUrlCrackerDomain::Create(false);
  for (size_t i = 0; i <= TBaseParseMemo::Limit; ++i)
    p->SetUrl(L"http://h" + std::to_wstring(i) + L".example/");
  EXPECT_LE(memo.Count(), TBaseParseMemo::Limit);
  EXPECT_GT(memo.Count(), 0u);
  EXPECT_EQ(p->Domain(), L"h" + std::to_wstring(TBaseParseMemo::Limit) + L".example");
  memo.Clear();
}

TEST(DomainRules, NumberTestReadsIntegersWhole) {
  for (const char* yes : {"0", "12", " 12", "-5", "+5", "$ff", "xFF", "X10", "0x1a", "0X1A",
                          "2147483647", "-2147483648", "xFFFFFFFF", "$00000000FF"})
    EXPECT_TRUE(IsIntegerText(yes)) << yes;
  for (const char* no : {"", " ", "12 ", "com", "FF", "0x", "$", "x", "-", "2147483648",
                         "-2147483649", "x100000000", "1e3", "12a", "--1"})
    EXPECT_FALSE(IsIntegerText(no)) << no;
}

// ---- the record made from a parser, and the list ----

TEST(DomainList, EntryTakesTheParsersTexts) {
  TvgtUrlDomain entry(TUrlCrackerDomain::Create(false, L"https://www.example.com/x"));
  EXPECT_EQ(entry.Domain, L"https://www.example.com");
  EXPECT_EQ(entry.VGTDomain, L"https://www.example.com");
  EXPECT_EQ(entry.Scheme, INTERNET_SCHEME_HTTPS);
  ASSERT_NE(entry.Cracker(), nullptr);
  EXPECT_EQ(entry.Cracker()->Url(), L"https://www.example.com/x");
  EXPECT_EQ(entry.GetFlags(), 0u);
}

int LiveEntries = 0;
class TCountedEntry : public TvgtUrlDomain {
 public:
  explicit TCountedEntry(const wchar_t* Url)
      : TvgtUrlDomain(TUrlCrackerDomain::Create(true, Url)) {
    ++LiveEntries;
  }
  ~TCountedEntry() override { --LiveEntries; }
};

TEST(DomainList, OneEntryPerDomainInFirstSeenOrder) {
  {
    TDomainList list;
    EXPECT_EQ(list.Find(L"example.com"), nullptr);
    const wchar_t* urls[] = {L"http://www.example.com/", L"http://www.bbc.co.uk/",
                             L"http://mail.EXAMPLE.com/", L"http://intranet/",
                             L"http://images.example.com/"};
    for (const wchar_t* url : urls) {
      auto parser = TUrlCrackerDomain::Create(true, url);
      if (!list.Find(parser->Domain())) list.Add(new TCountedEntry(url));
    }
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(LiveEntries, 3);
    EXPECT_EQ(list.Items(0)->Domain, L"example.com");
    EXPECT_EQ(list.Items(1)->Domain, L"bbc.co.uk");
    EXPECT_EQ(list.Items(2)->Domain, L"intranet");
    EXPECT_EQ(list.Find(L"BBC.CO.UK"), list.Items(1));
    EXPECT_THROW(list.Items(3), Exception);
    EXPECT_THROW(list.Items(-1), Exception);

    // The spelling added first is kept.
    TDomainList spelled;
    spelled.Add(new TvgtUrlDomain(TUrlCrackerDomain::Create(false, L"http://Www.Example.com/")));
    TvgtUrlDomain* found = spelled.Find(L"www.example.com");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Domain, L"Www.Example.com");
  }
  EXPECT_EQ(LiveEntries, 0) << "the list frees its entries";
}

TEST(DomainList, LookupAnswersAsAScanWithThePlatformsComparison) {
  // Keys added without a lookup first, so spellings of one domain may stand twice; keys with
  // characters the comparison ignores (soft hyphen, NUL) match plain ones.
  const WideString keys[] = {L"b.example",      L"A.Example",      L"a.example",
                             L"c\u00ADd.example", L"cd.example",     WideString(L"e\0f", 3),
                             L"\u00E9t\u00E9.example", L"ef",   L"ab-c.example",
                             L"g.example"};
  const WideString queries[] = {L"a.EXAMPLE", L"B.example", L"CD.example", L"c\u00ADd.EXAMPLE",
                                L"EF",        L"e\u00ADf",  L"\u00C9T\u00C9.example",
                                L"abc.example", L"AB-C.EXAMPLE", L"h.example", L"",
                                L"G.EXAMPLE"};
  TDomainList list;
  TUtxStringList scan;
  for (const auto& key : keys) {
    auto entry = new TvgtUrlDomain(TUrlCrackerDomain::Create(false, L"http://x.example/"));
    entry->Domain = key;
    list.Add(entry);
    scan.Add(key);
  }
  for (const auto& q : queries) {
    const int expected = scan.IndexOf(q);
    TvgtUrlDomain* found = list.Find(q);
    EXPECT_EQ(found, expected < 0 ? nullptr : list.Items(expected))
        << ::testing::PrintToString(q) << " should give position " << expected;
  }
  // With plain keys alone, the second spelling of a domain is still never the answer.
  TDomainList plain;
  for (const wchar_t* key : {L"x.example", L"X.EXAMPLE"}) {
    auto entry = new TvgtUrlDomain(TUrlCrackerDomain::Create(false, L"http://x.example/"));
    entry->Domain = key;
    plain.Add(entry);
  }
  EXPECT_EQ(plain.Find(L"X.Example"), plain.Items(0));
}

// ---- the flags byte, as the dialog unpacks it ----

TEST(DomainFlags, DialogEntryUnpacksWhatTheExtensionSent) {
  TvgtUrlDomain sent(TUrlCrackerDomain::Create(false, L"https://www.example.com/x"));
  sent.HasScript = sent.HasFontFace = sent.InFrame = true;
  TvgtDomainEntry entry(sent.Domain, sent.VGTDomain, sent.Scheme, sent.GetFlags() | 0xFF00);
  EXPECT_EQ(entry.Domain, L"https://www.example.com");
  EXPECT_EQ(entry.VGTDomain, L"https://www.example.com");
  EXPECT_EQ(entry.Scheme, INTERNET_SCHEME_HTTPS);
  EXPECT_EQ(entry.GetFlags(), 0x86u);
  EXPECT_EQ(entry.TrustedRadio, nullptr);
  EXPECT_EQ(entry.InfoLabel, nullptr);
}

}  // namespace
