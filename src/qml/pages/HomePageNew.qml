import Solvane

PlaceholderPage { objectName: "homePage"; heading: "首页" }
