// XMLDocument: tree shape, names without attributes, empty-element tags, text decoding,
// re-parsing, malformed and hostile input (deep nesting, truncation).
#include "core/xml_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lists direct children only, in document order. A document can be passed as well, since it is
// itself an element whose children are the top-level ones.
std::vector<std::string> ChildNames(const XMLElement* e) {
  std::vector<std::string> names;
  for (XMLElement* c = e->GetFirstChild(); c; c = c->GetNextSibling())
    names.push_back(c->GetName());
  return names;
}

TEST(XMLDocument, DeclarationCommentAndOneElementWithThreeChildren) {
  XMLDocument doc;
  ASSERT_TRUE(
      doc.Parse("<?xml version=\"1.0\" encoding=\"euc-kr\"?>\r\n<!-- servers -->\r\n"
                "<root><a>1</a><b>2</b><c>3</c></root>"));
  // The declaration and the comment leave no nodes, so the root is the document's only child.
  EXPECT_EQ(ChildNames(&doc), std::vector<std::string>{"root"});
  XMLElement* root = doc.FindChild("root");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(ChildNames(root), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(root->FindChild("c")->GetText(), "3");
}

// An element's name ends at the first blank or tab, so "item" finds both tags in spite of their
// attributes, whichever quotes these use.
TEST(XMLDocument, AttributesAreInvisible) {
  XMLDocument doc;
  ASSERT_TRUE(
      doc.Parse("<root><item id=\"7\" kind='x'>sword</item>\t<item\tx=\"1\">axe</item></root>"));
  XMLElement* item = doc.FindChild("root")->FindChild("item");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetText(), "sword");
  XMLElement* second = item->FindNextSibling("item");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetText(), "axe");
  EXPECT_EQ(second->FindNextSibling("item"), nullptr);
}

// If the tag stayed open, "next" would become a child of "flag" instead of its sibling.
TEST(XMLDocument, EmptyElementTagsAreCompleteAtOnce) {
  for (const char* text : {"<r><flag/><next>x</next></r>", "<r><flag /><next>x</next></r>"}) {
    XMLDocument doc;
    ASSERT_TRUE(doc.Parse(text));
    XMLElement* r = doc.FindChild("r");
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"flag", "next"})) << text;
    EXPECT_EQ(r->FindChild("flag")->GetFirstChild(), nullptr);
    EXPECT_EQ(r->FindChild("flag")->GetText(), "");
  }
}

TEST(XMLDocument, WalkingAllChildrenOfOneName) {
  XMLDocument doc;
  ASSERT_TRUE(doc.Parse("<aid><admin>7</admin><x/><admin>3</admin><admin>5</admin></aid>"));
  std::vector<std::string> ids;
  // FindChild gives the first match and FindNextSibling the later ones, passing over the "x"
  // between them; null ends the walk.
  for (XMLElement* e = doc.FindChild("aid")->FindChild("admin"); e; e = e->FindNextSibling("admin"))
    ids.push_back(e->GetText());
  EXPECT_EQ(ids, (std::vector<std::string>{"7", "3", "5"}));
}

// Line breaks vanish while blanks stay, so "a \r\nb" reads "a b". An entity goes by its first
// letters and is consumed up to its semicolon: "&ltx;" gives "<", and so does "&lt" at the end of
// the text. "&quot;" and unknown entities give nothing.
TEST(XMLDocument, TextDecoding) {
  struct Case {
    const char* xml;
    const char* text;
  } cases[] = {
      {"<t>a \r\nb&lt;c</t>", "a b<c"},
      {"<t>x&quot;y</t>", "xy"},
      {"<t>&gt;&amp;&ltx;&unknown;</t>", ">&<"},
      {"<t>  spaced  </t>", "  spaced  "},
      {"<t>one<e/>two</t>", "one"},          // an empty-element child ends the text
      {"<t>one<c>in</c>two</t>", "onetwo"},  // a child with an end tag is skipped
      {"<t>a<c><d>x</d></c>b<c2>y</c2>c</t>", "abc"},
      {"<t></t>", ""},
      {"<t>before<!-- note -->after</t>", "before"},
      {"<t>open", "open"},  // never closed: runs to the end of the text
      {"<t>x&lt", "x<"},
  };
  for (const Case& c : cases) {
    XMLDocument doc;
    ASSERT_TRUE(doc.Parse(c.xml)) << c.xml;
    EXPECT_EQ(doc.FindChild("t")->GetText(), c.text) << c.xml;
  }
}

// Standard XML forbids such names, but tables keyed by number depend on them.
TEST(XMLDocument, NamesMayBeginWithDigits) {
  XMLDocument doc;
  ASSERT_TRUE(doc.Parse("<table><28>poring</28><1_etc_01>box</1_etc_01></table>"));
  XMLElement* table = doc.FindChild("table");
  ASSERT_NE(table->FindChild("28"), nullptr);
  EXPECT_EQ(table->FindChild("28")->GetText(), "poring");
  EXPECT_EQ(table->FindChild("1_etc_01")->GetText(), "box");
}

// "</b>" does not match the open "a", so "a" stays open and "c" still becomes its child. Text
// outside the elements makes no nodes and does not stop the parser.
TEST(XMLDocument, MismatchedEndTagIsIgnoredAndOuterTextSkipped) {
  XMLDocument doc;
  ASSERT_TRUE(doc.Parse("junk & stuff; <a>x</b><c>y</c></a>tail<d/>"));
  EXPECT_EQ(ChildNames(&doc), (std::vector<std::string>{"a", "d"}));
  EXPECT_EQ(ChildNames(doc.FindChild("a")), std::vector<std::string>{"c"});
}

TEST(XMLDocument, ParsingAgainDiscardsTheFirstTree) {
  XMLDocument doc;
  ASSERT_TRUE(doc.Parse("<first><x>1</x></first>"));
  ASSERT_TRUE(doc.Parse("<second/>"));
  EXPECT_EQ(doc.FindChild("first"), nullptr);
  EXPECT_EQ(ChildNames(&doc), std::vector<std::string>{"second"});
  // A text without elements makes Parse return false, and the earlier tree is gone all the same.
  EXPECT_FALSE(doc.Parse("no elements here"));
  EXPECT_EQ(doc.GetFirstChild(), nullptr);
}

TEST(XMLDocument, EmptyAndTruncatedTexts) {
  const char* texts[] = {"",
                         "<",
                         "</",
                         "<a",
                         "<a b=\"",
                         "<!--",
                         "<?xml",
                         "<a>&amp",
                         "<a><b>text</b><c",
                         "<r><x>1</x></r",
                         "&"};
  // The result is not checked, as some of these texts open an element and others do not.
  for (const char* t : texts) {
    XMLDocument doc;
    doc.Parse(t);  // must neither crash nor read past the text
  }
  XMLDocument doc;
  // Neither "y" nor "r" is closed, yet both are kept in the tree, and the text of "y" runs to the
  // end.
  ASSERT_TRUE(doc.Parse("<r><x>1</x><y>2"));
  XMLElement* r = doc.FindChild("r");
  EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(r->FindChild("y")->GetText(), "2");
  EXPECT_EQ(r->GetText(), "");
  XMLDocument empty;
  EXPECT_FALSE(empty.Parse(nullptr, nullptr));
}

TEST(XMLDocument, ParsesTheExactRangeGiven) {
  const std::string text = "<a>1</a><b>2</b>";
  XMLDocument doc;
  // The end pointer is exclusive: "<a>1</a>" is 8 characters, so "b" stays unseen although the
  // string goes on.
  ASSERT_TRUE(doc.Parse(text.data(), text.data() + 8));
  EXPECT_EQ(ChildNames(&doc), std::vector<std::string>{"a"});
  const char withZero[] = "<a>x\0y</a>";
  // sizeof counts the literal's own terminating zero, hence the 1 taken off. The zero inside is
  // ordinary text, and the expected string needs its explicit length of 3 to keep it.
  ASSERT_TRUE(doc.Parse(withZero, withZero + sizeof withZero - 1));
  EXPECT_EQ(doc.FindChild("a")->GetText(), std::string("x\0y", 3));
}

TEST(XMLDocument, DeepNestingAndLongSiblingListsNeitherCrashNorHang) {
  // Deep enough that code using one stack frame per level, in parsing or in freeing the tree,
  // would risk overflowing the stack. The walk below is a loop for the same reason.
  const int depth = 100000;
  std::string text;
  for (int i = 0; i < depth; ++i) text += "<n>";
  text += "deep";
  for (int i = 0; i < depth; ++i) text += "</n>";
  XMLDocument doc;
  ASSERT_TRUE(doc.Parse(text));
  XMLElement* e = doc.FindChild("n");
  int levels = 1;
  while (e->GetFirstChild()) {
    e = e->GetFirstChild();
    ++levels;
  }
  EXPECT_EQ(levels, depth);
  EXPECT_EQ(e->GetText(), "deep");
  // To find that the outermost element has no text of its own, GetText has to skip all the levels
  // inside it.
  EXPECT_EQ(doc.FindChild("n")->GetText(), "");

  std::string unclosed;
  for (int i = 0; i < depth; ++i) unclosed += "<u>";
  // Reusing the document also discards the deep tree of the previous parse. Here all 100000
  // elements are still open when the text ends.
  ASSERT_TRUE(doc.Parse(unclosed));

  std::string siblings = "<r>";
  for (int i = 0; i < depth; ++i) siblings += "<s/>";
  siblings += "</r>";
  ASSERT_TRUE(doc.Parse(siblings));
  // No "t" exists, so the search runs through the whole list of siblings before it returns null.
  EXPECT_EQ(doc.FindChild("r")->FindChild("s")->FindNextSibling("t"), nullptr);
}

}  // namespace
