<?xml version="1.0" encoding="UTF-8"?>
<!-- Shows a QVrL result as a web page. Each site chooses the namespace of its documents, so
     elements are selected by their local names. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no" doctype-system="about:legacy-compat"/>

  <xsl:template match="/*">
    <xsl:variable name="general" select="*[local-name() = 'general']/*"/>
    <html lang="en">
      <head>
        <title>Result <xsl:value-of select="$general[local-name() = 'instanceName']"/></title>
        <style>
          body { font-family: sans-serif; margin: 2em; }
          dl { display: grid; grid-template-columns: max-content auto; gap: .3em 0; }
          dt { font-weight: bold; }
          dd { white-space: pre-wrap; }
          table { border-collapse: collapse; }
          th, td { border: 1px solid #bbb; padding: .2em .8em; text-align: left; }
        </style>
      </head>
      <body>
        <h1>Result</h1>
        <dl>
          <xsl:apply-templates select="$general[local-name() = 'generalStatus']" mode="status"/>
          <xsl:apply-templates select="$general[local-name() = 'message']" mode="fact">
            <xsl:with-param name="label">Message</xsl:with-param>
          </xsl:apply-templates>
          <xsl:apply-templates select="$general[local-name() = 'instanceName']" mode="fact">
            <xsl:with-param name="label">Instance</xsl:with-param>
          </xsl:apply-templates>
          <xsl:apply-templates select="$general[local-name() = 'solverInvoked']" mode="fact">
            <xsl:with-param name="label">Solver</xsl:with-param>
          </xsl:apply-templates>
        </dl>
        <xsl:apply-templates select="*/*[local-name() = 'solution']" mode="solution"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="*" mode="solution">
    <xsl:variable name="objectives" select="*[local-name() = 'objectives']/*"/>
    <xsl:variable name="variables" select="*[local-name() = 'variables']/*"/>
    <xsl:variable name="constraints" select="*[local-name() = 'constraints']/*"/>
    <h2>Solution <xsl:value-of select="position()"/></h2>
    <dl>
      <xsl:apply-templates select="*[local-name() = 'status']" mode="status"/>
      <xsl:apply-templates select="*[local-name() = 'message']" mode="fact">
        <xsl:with-param name="label">Message</xsl:with-param>
      </xsl:apply-templates>
    </dl>
    <!-- Every list whose entries have an index becomes a table. -->
    <xsl:apply-templates select="$objectives[*/@idx]" mode="table">
      <xsl:with-param name="label">Objectives</xsl:with-param>
    </xsl:apply-templates>
    <xsl:apply-templates select="$variables[*/@idx]" mode="table">
      <xsl:with-param name="label">Variables</xsl:with-param>
    </xsl:apply-templates>
    <xsl:apply-templates select="$constraints[*/@idx]" mode="table">
      <xsl:with-param name="label">Constraints</xsl:with-param>
    </xsl:apply-templates>
  </xsl:template>

  <xsl:template match="*" mode="status">
    <dt>Status</dt>
    <dd>
      <xsl:value-of select="@type"/>
      <xsl:if test="@description">: <xsl:value-of select="@description"/></xsl:if>
    </dd>
  </xsl:template>

  <xsl:template match="*" mode="fact">
    <xsl:param name="label"/>
    <dt><xsl:value-of select="$label"/></dt>
    <dd><xsl:value-of select="."/></dd>
  </xsl:template>

  <xsl:template match="*" mode="table">
    <xsl:param name="label"/>
    <h3>
      <xsl:value-of select="$label"/>
      <xsl:if test="local-name() = 'dualValues'">: dual values</xsl:if>
      <xsl:if test="string(@name)">: <xsl:value-of select="@name"/></xsl:if>
    </h3>
    <table>
      <tr><th>Index</th><th>Name</th><th>Value</th></tr>
      <xsl:for-each select="*">
        <tr>
          <td><xsl:value-of select="@idx"/></td>
          <td><xsl:value-of select="@name"/></td>
          <td><xsl:value-of select="."/></td>
        </tr>
      </xsl:for-each>
    </table>
  </xsl:template>
</xsl:stylesheet>
